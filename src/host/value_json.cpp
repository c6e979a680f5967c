// JSON text into Values and back.
//
// Reading builds the Value tree straight from the text in one pass, each character looked at
// a bounded number of times, so a scene twice the size takes twice the time. Text is hostile
// until read: anything but one well-formed JSON value (RFC 8259, UTF-8) is refused with the
// line and column of the fault, and so is nesting deeper than kMaxJsonDepth, before it can
// exhaust the stack of the reader or of whatever walks the tree afterwards.
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "host/failure.h"
#include "host/value.h"

namespace host {

namespace {

class JsonReader {
public:
    JsonReader(std::string_view text, const std::string& source) : text_(text), source_(source) {}

    Value document() {
        skip_space();
        Value v = value(0);
        skip_space();
        if (at_ < text_.size()) fail("unexpected text after the value");
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { fail_at(at_, what); }
    [[noreturn]] void fail_at(std::size_t offset, const std::string& what) const {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
            if (text_[i] == '\n') ++line, column = 1;
            else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++column;
        }
        throw Failure(FailureKind::BadData, (source_.empty() ? "JSON" : source_) + " line " + std::to_string(line) +
                                                ", column " + std::to_string(column) + ": " + what);
    }

    bool more() const { return at_ < text_.size(); }
    char peek() const { return more() ? text_[at_] : '\0'; }

    void skip_space() {
        while (more()) {
            const char c = text_[at_];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return;
            ++at_;
        }
    }

    void expect(char c, const char* what) {
        if (peek() != c) fail(std::string("expected ") + what);
        ++at_;
    }

    void word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) fail("unknown word (expected a value)");
        at_ += w.size();
    }

    Value value(int depth) {
        switch (peek()) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            case '"': return Value(string());
            case 't': word("true"); return Value(true);
            case 'f': word("false"); return Value(false);
            case 'n': word("null"); return Value();
            case '\0':
                if (!more()) fail("the text ends where a value should be");
                [[fallthrough]];
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
                fail("expected a value");
        }
    }

    void enter(int depth) const {
        if (depth > kMaxJsonDepth)
            fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
    }

    // Elements and members gather on one stack each and move into a vector of their exact
    // size when their array or object closes: no vector grows by copying, and a large scene
    // is not a trail of freed smaller buffers.
    template <class T>
    static std::vector<T> take_from(std::vector<T>& stack, std::size_t base) {
        std::vector<T> taken(std::make_move_iterator(stack.begin() + std::ptrdiff_t(base)),
                             std::make_move_iterator(stack.end()));
        stack.resize(base);
        return taken;
    }

    Value array(int depth) {
        enter(depth);
        ++at_;
        const std::size_t base = items_.size();
        skip_space();
        if (peek() == ']') return ++at_, Value(Value::Array{});
        for (;;) {
            skip_space();
            Value item = value(depth);
            items_.push_back(std::move(item));
            skip_space();
            if (peek() == ']') return ++at_, Value(take_from(items_, base));
            expect(',', "',' or ']' in an array");
        }
    }

    Value object(int depth) {
        enter(depth);
        ++at_;
        const std::size_t base = members_.size();
        skip_space();
        if (peek() == '}') return ++at_, Value(Value::Object{});
        for (;;) {
            skip_space();
            if (peek() != '"') fail("expected a member name in double quotes");
            std::string key = string();
            skip_space();
            expect(':', "':' after a member name");
            skip_space();
            Value member = value(depth);
            members_.emplace_back(std::move(key), std::move(member));
            skip_space();
            if (peek() == '}') {
                ++at_;
                return Value(last_of_each_name(take_from(members_, base)));
            }
            expect(',', "',' or '}' in an object");
        }
    }

    static bool names_repeat(const Value::Object& members) {
        if (members.size() <= 8) {
            for (std::size_t i = 0; i < members.size(); ++i)
                for (std::size_t j = i + 1; j < members.size(); ++j)
                    if (members[i].first == members[j].first) return true;
            return false;
        }
        std::unordered_map<std::string_view, std::size_t> first;
        first.reserve(members.size());
        for (std::size_t i = 0; i < members.size(); ++i)
            if (!first.emplace(members[i].first, i).second) return true;
        return false;
    }

    // A name given twice keeps its last value, in the place of its first.
    static Value::Object last_of_each_name(Value::Object members) {
        if (!names_repeat(members)) return members;
        Value::Object kept;
        std::unordered_map<std::string, std::size_t> place;
        for (auto& [key, v] : members) {
            if (auto it = place.find(key); it != place.end()) {
                kept[it->second].second = std::move(v);
                continue;
            }
            place.emplace(key, kept.size());
            kept.emplace_back(std::move(key), std::move(v));
        }
        return kept;
    }

    unsigned hex4() {
        if (text_.size() - at_ < 4) fail("a \\u escape needs four hex digits");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = text_[at_++];
            code <<= 4;
            if (c >= '0' && c <= '9') code |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') code |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') code |= unsigned(c - 'A' + 10);
            else fail("a \\u escape needs four hex digits");
        }
        return code;
    }

    static void append_utf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    void escape(std::string& out) {
        ++at_;  // the backslash
        if (!more()) fail("the text ends inside a string");
        const char c = text_[at_++];
        switch (c) {
            case '"': out += '"'; return;
            case '\\': out += '\\'; return;
            case '/': out += '/'; return;
            case 'b': out += '\b'; return;
            case 'f': out += '\f'; return;
            case 'n': out += '\n'; return;
            case 'r': out += '\r'; return;
            case 't': out += '\t'; return;
            case 'u': break;
            default: --at_, fail("unknown escape in a string");
        }
        unsigned code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("a lone low surrogate in a \\u escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u") fail("a high surrogate without its low half");
            at_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low half");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, code);
    }

    // The length of the well-formed UTF-8 sequence at at_, or 0.
    std::size_t utf8_length() const {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text_[at_ + i]); };
        const unsigned char b0 = byte(0);
        const std::size_t left = text_.size() - at_;
        const auto tail = [&](std::size_t i) { return i < left && (byte(i) & 0xC0) == 0x80; };
        if (b0 >= 0xC2 && b0 <= 0xDF) return tail(1) ? 2 : 0;
        if (b0 >= 0xE0 && b0 <= 0xEF) {
            if (!tail(1) || !tail(2)) return 0;
            if ((b0 == 0xE0 && byte(1) < 0xA0) || (b0 == 0xED && byte(1) > 0x9F)) return 0;  // overlong, surrogate
            return 3;
        }
        if (b0 >= 0xF0 && b0 <= 0xF4) {
            if (!tail(1) || !tail(2) || !tail(3)) return 0;
            if ((b0 == 0xF0 && byte(1) < 0x90) || (b0 == 0xF4 && byte(1) > 0x8F)) return 0;  // overlong, > U+10FFFF
            return 4;
        }
        return 0;
    }

    std::string string() {
        const std::size_t start = at_;
        ++at_;  // the opening quote
        std::string out;
        for (;;) {
            const std::size_t run = at_;
            while (more()) {
                const auto c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            out.append(text_.data() + run, at_ - run);
            if (!more()) fail_at(start, "a string that never ends");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c == '\\') {
                escape(out);
            } else if (c < 0x20) {
                fail("a control character inside a string (write it as an escape)");
            } else {
                const std::size_t n = utf8_length();
                if (n == 0) fail("text that is not UTF-8");
                out.append(text_.data() + at_, n);
                at_ += n;
            }
        }
    }

    Value number() {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (more() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        if (peek() == '-') ++at_;
        if (peek() == '0') ++at_;
        else if (digits() == 0) fail("a number needs digits");
        bool whole = true;
        if (peek() == '.') {
            ++at_, whole = false;
            if (digits() == 0) fail("a number needs digits after its point");
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_, whole = false;
            if (peek() == '+' || peek() == '-') ++at_;
            if (digits() == 0) fail("a number needs digits in its exponent");
        }
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        if (whole) {
            std::int64_t i = 0;
            if (auto [end, error] = std::from_chars(first, last, i); error == std::errc() && end == last) return Value(i);
        }
        double d = 0;
        if (auto [end, error] = std::from_chars(first, last, d); error != std::errc() || end != last)
            fail_at(start, "a number too large to hold");
        return Value(d);
    }

    std::string_view text_;
    const std::string& source_;
    std::size_t at_ = 0;
    std::vector<Value> items_;
    Value::Object members_;
};

nlohmann::ordered_json to_json_value(const Value& v) {
    if (v.is_null()) return nullptr;
    if (v.is_bool()) return v.as_bool();
    if (v.is_int()) return v.as_int();
    if (v.is_number()) return v.as_number();
    if (v.is_string()) return v.as_string();
    if (v.is_array()) {
        auto a = nlohmann::ordered_json::array();
        for (const auto& e : v.as_array()) a.push_back(to_json_value(e));
        return a;
    }
    auto o = nlohmann::ordered_json::object();
    for (const auto& [k, e] : v.as_object()) o[k] = to_json_value(e);
    return o;
}

}  // namespace

std::string Value::to_json() const {
    return to_json_value(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Value Value::parse_json(const std::string& text, const std::string& source) {
    return JsonReader(text, source).document();
}

}  // namespace host
