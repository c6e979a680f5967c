#include "host/sdl/text_layout.h"

namespace host::sdl {

namespace {

constexpr std::string_view kClosing[] = {"，", "。", "、", "！", "？", "：", "；", "）", "」", "』", "】",
                                         "》", "〉", "…", "％", ",", ".", "!", "?", ":", ";", ")", "%"};
constexpr std::string_view kOpening[] = {"（", "「", "『", "【", "《", "〈", "("};

template <std::size_t N>
bool one_of(std::string_view unit, const std::string_view (&set)[N]) {
    for (std::string_view s : set)
        if (unit == s) return true;
    return false;
}

std::size_t codepoint_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;  // a stray continuation byte stands alone rather than swallowing its neighbours
}

bool is_word_byte(unsigned char c) { return c >= 0x21 && c < 0x80 && c != '(' && c != ')'; }

// Units that never split: a Latin word (with any closing mark glued to it), a space, or one
// non-ASCII character.
std::vector<std::string_view> units_of(std::string_view text) {
    std::vector<std::string_view> units;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = i + codepoint_length(static_cast<unsigned char>(text[i]));
        if (is_word_byte(static_cast<unsigned char>(text[i])))
            while (end < text.size() && is_word_byte(static_cast<unsigned char>(text[end]))) ++end;
        end = end > text.size() ? text.size() : end;
        units.push_back(text.substr(i, end - i));
        i = end;
    }
    return units;
}

std::vector<std::string_view> characters_of(std::string_view word) {
    std::vector<std::string_view> chars;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t n = codepoint_length(static_cast<unsigned char>(word[i]));
        chars.push_back(word.substr(i, n));
        i += n;
    }
    return chars;
}

void trim_trailing_spaces(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

class LineBreaker {
public:
    LineBreaker(int max_width, const MeasureText& width_of) : max_(max_width), width_of_(width_of) {}

    void add(std::string_view unit) {
        if (line_.empty() && unit == " " && !lines_.empty()) return;
        const bool fits = line_.empty() || width_of_(line_ + std::string(unit)) <= max_;
        if (fits) glued_ = 0;
        // A closing mark is glued past the edge, but only a few: a run of thousands would make
        // one endless line, and measuring it again for every mark would take quadratic time.
        if (fits || (one_of(unit, kClosing) && glued_ < kMostGlued)) {
            if (!fits) ++glued_;
            if (line_.empty() && unit.size() > 1 && width_of_(unit) > max_ && characters_of(unit).size() > 1)
                return add_each(characters_of(unit));
            line_ += unit;
            return;
        }
        std::string carried;
        for (std::string_view open : kOpening)
            if (line_.size() > open.size() && line_.ends_with(open)) {
                carried = std::string(open);
                line_.resize(line_.size() - open.size());
            }
        finish();
        glued_ = 0;
        line_ = carried;
        if (unit != " ") add(unit);
    }

    void finish() {
        trim_trailing_spaces(line_);
        lines_.push_back(std::move(line_));
        line_.clear();
    }

    std::vector<std::string> take() { return std::move(lines_); }

private:
    void add_each(const std::vector<std::string_view>& chars) {
        for (std::string_view c : chars) add(c);
    }

    static constexpr int kMostGlued = 3;
    int max_;
    int glued_ = 0;
    const MeasureText& width_of_;
    std::string line_;
    std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> break_lines(std::string_view utf8, int max_width, const MeasureText& width_of) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view paragraph = utf8.substr(start, end - start);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (max_width <= 0) {
            lines.emplace_back(paragraph);
        } else if (width_of(paragraph) <= max_width) {
            // Most labels fit their box: one measure of the whole instead of one per character
            // (the breaker measures the line so far again for every unit it adds). A text that
            // fits whole fits in every prefix, so the breaker would keep it on one line too.
            std::string line(paragraph);
            trim_trailing_spaces(line);
            lines.push_back(std::move(line));
        } else {
            LineBreaker breaker(max_width, width_of);
            for (std::string_view unit : units_of(paragraph)) breaker.add(unit);
            breaker.finish();
            for (auto& line : breaker.take()) lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace host::sdl
