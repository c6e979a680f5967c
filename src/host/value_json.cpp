// JSON text into Values and back.
//
// Reading lays the text out as a JsonTree in one pass, each character looked at a bounded
// number of times and every value appended to one array, so a scene twice the size takes twice
// the time; Values are made from the tree. Text is hostile until read: anything but one
// well-formed JSON value (RFC 8259, UTF-8) is refused with the line and column of the fault, and
// so is nesting deeper than kMaxJsonDepth, before it can exhaust the stack of the reader or of
// whatever walks the tree afterwards.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "host/utf8.h"
#include "host/failure.h"
#include "host/json_tree.h"
#include "host/value.h"

namespace host {

// Reads the text into the tree's nodes, in the order of the text.
class JsonReader {
    using Kind = JsonTree::Kind;
    using Node = JsonTree::Node;
    // The limit is exclusive: object() accepts a name of 2^27 - 1 bytes and refuses one of 2^27.
    static constexpr std::size_t kLongestName = std::size_t(1) << 27;

public:
    // The reader keeps references into the tree and to source, and text_ is a view of the tree's
    // own copy, so both must outlive the reader and the read text must not change meanwhile.
    JsonReader(JsonTree& tree, const std::string& source)
        : nodes_(tree.nodes_), escaped_(tree.text_->escaped), text_(tree.text_->read), source_(source) {}

    // The size is checked first because nodes hold offsets and lengths in 32 bits. The reserve is
    // only an estimate of one node per 16 bytes; the array still grows when a text needs more.
    void document() {
        if (text_.size() >= 0xFFFFFFFFu) fail("the text is 4 GiB or more");
        nodes_.clear();
        nodes_.reserve(text_.size() / 16 + 1);
        skip_space();
        value(0);
        skip_space();
        if (at_ < text_.size()) fail("unexpected text after the value");
    }

private:
    // Where a string's characters lie: first is an offset into escaped_ when escaped is set, into
    // text_ otherwise.
    struct Chars {
        std::uint32_t first, length;
        bool escaped;
    };

    [[noreturn]] void fail(const std::string& what) const { fail_at(at_, what); }
    // Finds the position by scanning from the start, a cost paid only on failure. Columns count
    // characters, not bytes: UTF-8 continuation bytes are skipped, so the place after a quote and
    // a two-byte é is column 3, not 4.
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
    // Gives NUL at the end of the text, which a real NUL byte also gives; value() tells the two
    // apart with more().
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

    // substr clips at the end of the text, so a cut-off word compares unequal instead of reading
    // past it. What follows is left to the caller: in "truex" the word passes and the x is then
    // refused.
    void word(std::string_view w) {
        if (text_.substr(at_, w.size()) != w) fail("unknown word (expected a value)");
        at_ += w.size();
    }

    // The reference lasts only until the next push, which may move the array. The key fields stay
    // zero unless object() fills them in.
    Node& push(Kind kind) {
        Node& n = nodes_.emplace_back();
        n.integer = 0;
        n.key_first = 0;
        n.key_length = 0;
        n.string_escaped = n.key_escaped = 0;
        n.kind = unsigned(kind);
        return n;
    }

    // Reads one value at at_, which must already be past any white space, and leaves at_ just
    // after it. The value's own node is pushed before those of its contents; object() relies on
    // that to find it. depth counts the arrays and objects already open.
    void value(int depth) {
        switch (peek()) {
            case '{': return object(depth + 1);
            case '[': return array(depth + 1);
            case '"': {
                const Chars s = string();
                Node& n = push(Kind::String);
                n.span = {s.first, s.length};
                n.string_escaped = s.escaped;
                return;
            }
            case 't': word("true"); push(Kind::Bool).flag = true; return;
            case 'f': word("false"); push(Kind::Bool).flag = false; return;
            case 'n': word("null"); push(Kind::Null); return;
            case '\0':
                if (!more()) fail("the text ends where a value should be");
                [[fallthrough]];
            default:
                if (peek() == '-' || (peek() >= '0' && peek() <= '9')) return number();
                fail("expected a value");
        }
    }

    // The outermost array or object has depth 1, so 256 levels pass and the 257th fails. Callers
    // check before stepping over the bracket, so the error points at it.
    void enter(int depth) const {
        if (depth > kMaxJsonDepth)
            fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects");
    }

    // Records how many elements a container has and how many nodes lie beneath it. For [1,[2]] the
    // nodes are outer, 1, inner, 2: the outer one gets count 2 and 4 - 0 - 1 = 3 nodes. It must
    // run once the contents are complete.
    void close(std::size_t at, std::size_t count) {
        nodes_[at].list = {std::uint32_t(count), std::uint32_t(nodes_.size() - at - 1)};
    }

    void array(int depth) {
        enter(depth);
        ++at_;
        // An index, not a reference, because reading the elements may reallocate nodes_.
        const std::size_t at = nodes_.size();
        push(Kind::Array);
        skip_space();
        if (peek() == ']') return ++at_, close(at, 0);
        // A comma must be followed by another value: in [1,] the second round meets the bracket in
        // value() and fails.
        for (std::size_t count = 1;; ++count) {
            skip_space();
            value(depth);
            skip_space();
            if (peek() == ']') return ++at_, close(at, count);
            expect(',', "',' or ']' in an array");
        }
    }

    void object(int depth) {
        enter(depth);
        ++at_;
        const std::size_t at = nodes_.size();
        push(Kind::Object);
        // members_ is one stack shared by the objects open now. An inner object cuts it back to
        // its own base before returning, so everything from base up belongs to this object.
        const std::size_t base = members_.size();
        skip_space();
        if (peek() == '}') return ++at_, close(at, 0);
        for (;;) {
            skip_space();
            if (peek() != '"') fail("expected a member name in double quotes");
            // Kept so that an overlong name is reported where it starts, not where it ends.
            const std::size_t name_at = at_;
            const Chars key = string();
            if (key.length >= kLongestName) fail_at(name_at, "a member name of 128 MiB or more");
            skip_space();
            expect(':', "':' after a member name");
            skip_space();
            // The next node pushed is the member's value, so this index names it. The key is
            // written only after value() returns, since push() clears the key fields.
            const std::size_t member = nodes_.size();
            value(depth);
            nodes_[member].key_first = key.first;
            nodes_[member].key_length = key.length;
            nodes_[member].key_escaped = key.escaped;
            members_.push_back(member);
            skip_space();
            if (peek() == '}') {
                ++at_;
                // The repeated names are dropped while the argument is evaluated, before close()
                // takes the size of nodes_, so the stored node count covers only what is kept.
                close(at, last_of_each_name(at, base));
                members_.resize(base);
                return;
            }
            expect(',', "',' or '}' in an object");
        }
    }

    // The view points into text_ or escaped_ and would dangle if escaped_ grew, so it is used only
    // while no string is being read.
    std::string_view name(std::size_t member) const {
        const Node& n = nodes_[member];
        return std::string_view(n.key_escaped ? escaped_ : text_).substr(n.key_first, n.key_length);
    }

    // Up to 8 names are compared in pairs, at most 28 comparisons with no allocation; beyond that
    // a hash set keeps the time from growing with the square of the count.
    bool names_repeat(std::size_t base) const {
        const std::size_t count = members_.size() - base;
        if (count <= 8) {
            for (std::size_t i = base; i < members_.size(); ++i)
                for (std::size_t j = i + 1; j < members_.size(); ++j)
                    if (name(members_[i]) == name(members_[j])) return true;
            return false;
        }
        std::unordered_set<std::string_view> seen;
        seen.reserve(count);
        for (std::size_t i = base; i < members_.size(); ++i)
            if (!seen.insert(name(members_[i])).second) return true;
        return false;
    }

    // A name given twice keeps its last value, in the place of its first. Returns the members
    // the object keeps.
    std::size_t last_of_each_name(std::size_t object, std::size_t base) {
        const std::size_t count = members_.size() - base;
        if (!names_repeat(base)) return count;
        // A member's nodes run up to the start of the next member. The last one runs to the end of
        // nodes_, which holds because this object is the latest thing read.
        const auto end_of = [&](std::size_t i) { return i + 1 < count ? members_[base + i + 1] : nodes_.size(); };
        std::vector<std::size_t> kept;  // the member (by its place in this object) kept in each place
        std::unordered_map<std::string_view, std::size_t> place;
        for (std::size_t i = 0; i < count; ++i) {
            // For names a, b, a the places go [0], [0, 1], then [2, 1]: the third member takes the
            // first place and 2 members remain.
            if (auto [it, fresh] = place.emplace(name(members_[base + i]), kept.size()); !fresh) kept[it->second] = i;
            else kept.push_back(i);
        }
        // The kept members are copied out first because their order may differ from that in
        // nodes_. Whole runs can move since a container stores a count of nodes, not their
        // indexes.
        std::vector<Node> moved;
        for (std::size_t i : kept)
            moved.insert(moved.end(), nodes_.begin() + std::ptrdiff_t(members_[base + i]),
                         nodes_.begin() + std::ptrdiff_t(end_of(i)));
        // Drops everything after the object's own node. The entries of members_ from base up are
        // stale from here on, and object() discards them at once.
        nodes_.resize(object + 1);
        nodes_.insert(nodes_.end(), moved.begin(), moved.end());
        return kept.size();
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

    // The code must be at most 0x10FFFF and no surrogate, which escape() ensures. U+00E9 takes the
    // second branch: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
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
            // Steps back so that the error points at the unknown character.
            default: --at_, fail("unknown escape in a string");
        }
        unsigned code = hex4();
        if (code >= 0xDC00 && code <= 0xDFFF) fail("a lone low surrogate in a \\u escape");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (text_.substr(at_, 2) != "\\u") fail("a high surrogate without its low half");
            at_ += 2;
            const unsigned low = hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("a high surrogate without its low half");
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600; the highest pair, DBFF DFFF, gives 0x10FFFF.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        append_utf8(out, code);
    }

    // The length of the well-formed UTF-8 sequence at at_, or 0.
    std::size_t utf8_length() const { return utf8_sequence_length(text_, at_); }

    // A string without escapes stays where it is in the text; one with escapes is spelled out
    // in the escaped text.
    Chars string() {
        const std::size_t start = at_;
        ++at_;  // the opening quote
        const std::size_t first = at_;
        bool escaped = false;
        // copied marks the start of the raw run not yet moved to escaped_; it matters only once an
        // escape has been met.
        std::size_t escaped_first = 0, copied = first;
        for (;;) {
            while (more()) {
                const auto c = static_cast<unsigned char>(text_[at_]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++at_;
            }
            // Reported at the opening quote, since the end of the text would not show which string
            // was left open.
            if (!more()) fail_at(start, "a string that never ends");
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                if (!escaped) return ++at_, Chars{std::uint32_t(first), std::uint32_t(at_ - 1 - first), false};
                escaped_.append(text_.data() + copied, at_ - copied);
                ++at_;
                return Chars{std::uint32_t(escaped_first), std::uint32_t(escaped_.size() - escaped_first), true};
            }
            if (c == '\\') {
                // escaped_ is shared by the strings of the whole text, so this string's part
                // starts at its present end.
                if (!escaped) escaped = true, escaped_first = escaped_.size();
                escaped_.append(text_.data() + copied, at_ - copied);
                escape(escaped_);
                copied = at_;
            } else if (c < 0x20) {
                fail("a control character inside a string (write it as an escape)");
            } else {
                // A checked sequence is only stepped over; it stays in the raw run and is copied
                // with it if the string has escapes.
                const std::size_t n = utf8_length();
                if (n == 0) fail("text that is not UTF-8");
                at_ += n;
            }
        }
    }

    void number() {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (more() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
            return at_ - from;
        };
        if (peek() == '-') ++at_;
        // A leading zero ends the integer part, so 01 reads as 0 and the caller then refuses the
        // 1.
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
        // A whole number outside 64 bits falls through to a double: 9223372036854775807 stays an
        // Int, 9223372036854775808 becomes a Number.
        if (whole) {
            std::int64_t i = 0;
            if (auto [end, error] = std::from_chars(first, last, i); error == std::errc() && end == last) {
                push(Kind::Int).integer = i;
                return;
            }
        }
        // strtod, not from_chars: not every standard library the game is built with reads
        // floating point with from_chars. The text is JSON's number grammar, checked above.
        const std::string written(first, last);
        // strtod sets errno on a range error but does not clear it on success, so an old value
        // would be taken for a failure.
        errno = 0;
        char* end = nullptr;
        const double d = std::strtod(written.c_str(), &end);
        if (errno == ERANGE || end != written.c_str() + written.size())
            fail_at(start, "a number too large to hold");
        push(Kind::Number).number = d;
    }

    std::vector<Node>& nodes_;
    std::string& escaped_;
    std::string_view text_;
    const std::string& source_;
    std::size_t at_ = 0;
    std::vector<std::size_t> members_;  // where each member of the objects open now starts
};

namespace {

nlohmann::ordered_json to_json_value(const Value& v) {
    if (v.is_null()) return nullptr;
    if (v.is_bool()) return v.as_bool();
    if (v.is_int()) return v.as_int();
    // Must come after the is_int() test, because is_number() is true for integers too and they
    // would be written as doubles.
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
    // An indent of -1 keeps the text on one line, false leaves non-ASCII characters unescaped, and
    // replace writes U+FFFD for bytes that are not UTF-8 instead of throwing.
    return to_json_value(*this).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Value Value::parse_json(const std::string& text, const std::string& source) {
    return JsonTree::parse(text, source).root().to_value();
}

JsonTree JsonTree::parse(std::string text, const std::string& source) {
    JsonTree tree;
    // The text moves into the tree before reading because nodes refer to it by offset and need it
    // for as long as the tree lives.
    tree.text_->read = std::move(text);
    JsonReader(tree, source).document();
    return tree;
}

}  // namespace host
