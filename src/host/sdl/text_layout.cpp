#include "host/sdl/text_layout.h"

namespace host::sdl {

namespace {

// Matched against whole units. The ASCII marks count when they stand alone, as in "好,", since
// after a Latin letter units_of() has already joined them to the word.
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

// Parentheses are left out so that each becomes a unit of its own and can match kOpening or
// kClosing: "f(x)" gives "f", "(", "x", ")".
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
        // A character cut off at the end of the text claims more bytes than are left.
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
    // Keeps only a reference to the measure function, which must outlive the breaker.
    LineBreaker(int max_width, const MeasureText& width_of) : max_(max_width), width_of_(width_of) {}

    void add(std::string_view unit) {
        // Spaces are dropped at the start of a continued line, but a paragraph's own indent on its
        // first line is kept.
        if (line_.empty() && unit == " " && !lines_.empty()) return;
        // The whole candidate line is measured, not a sum of units: in a 100 pixel box, a line
        // that would reach 110 with the unit does not fit. An empty line takes any unit, so a
        // single character wider than the box still gets placed.
        const bool fits = line_.empty() || width_of_(line_ + std::string(unit)) <= max_;
        if (fits) glued_ = 0;
        // A closing mark is glued past the edge, but only a few: a run of thousands would make
        // one endless line, and measuring it again for every mark would take quadratic time.
        if (fits || (one_of(unit, kClosing) && glued_ < kMostGlued)) {
            if (!fits) ++glued_;
            // The check for more than one character stops the recursion: add_each() calls add()
            // again with single characters, which must not be split further.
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
        // The space at which the line broke is dropped. Any other unit is tried again on the new
        // line.
        if (unit != " ") add(unit);
    }

    // Adds the longest run of units from units[from] on that still fits the line, found by
    // doubling and halving its length instead of measuring the line again for every unit (a
    // text's width grows with every unit added to it, so the run is the one add() would take
    // unit by unit). Only a line already begun and not past the edge: a line's first unit
    // follows add()'s own rules. Returns the index of the first unit not added.
    std::size_t add_fitting(std::string_view paragraph, const std::vector<std::string_view>& units, std::size_t from) {
        if (line_.empty() || glued_ > 0) return from;
        const std::size_t begin = std::size_t(units[from].data() - paragraph.data());
        const auto run_fits = [&](std::size_t end) {  // units[from, end)
            const std::size_t stop = std::size_t(units[end - 1].data() - paragraph.data()) + units[end - 1].size();
            return width_of_(line_ + std::string(paragraph.substr(begin, stop - begin))) <= max_;
        };
        const std::size_t count = units.size();
        std::size_t fitting = from, step = 1;  // units[from, fitting) fit
        while (fitting + step <= count && run_fits(fitting + step)) fitting += step, step *= 2;
        std::size_t failing = fitting + step;  // the end of a run that does not fit (count + 1: none)
        if (failing > count) {
            if (fitting == count || run_fits(count)) fitting = count, failing = count + 1;
            else failing = count;
        }
        while (failing <= count && failing - fitting > 1) {
            const std::size_t middle = fitting + (failing - fitting) / 2;
            if (run_fits(middle)) fitting = middle;
            else failing = middle;
        }
        if (fitting == from) return from;
        const std::size_t stop = std::size_t(units[fitting - 1].data() - paragraph.data()) + units[fitting - 1].size();
        line_ += paragraph.substr(begin, stop - begin);
        return fitting;
    }

    // Adds a line even when it is empty, so a blank paragraph keeps its height in the label.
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
        } else {
            LineBreaker breaker(max_width, width_of);
            const std::vector<std::string_view> units = units_of(paragraph);
            for (std::size_t i = 0; i < units.size();) {
                i = breaker.add_fitting(paragraph, units, i);
                if (i < units.size()) breaker.add(units[i++]);
            }
            breaker.finish();
            for (auto& line : breaker.take()) lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace host::sdl
