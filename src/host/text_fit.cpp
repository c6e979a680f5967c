/*
 * Estimates how a text wraps from rough glyph widths, without a font, and picks a size or a
 * shorter text from that. The text becomes a list of widths in ems, which line_count() wraps
 * greedily and fits() turns into a height to compare with the box. The shrinking, breaking and
 * cutting functions all repeat that one test on different candidates.
 */
#include "host/text_fit.h"

#include <array>
#include <cmath>
#include <vector>

namespace host {

namespace {

constexpr float kLineStep = 1.4f;
constexpr float kNarrow = 0.6f;
constexpr float kMargin = 0.92f;  // a little air between the text and the box's edge
constexpr std::array<std::string_view, 4> kBreakMarks{"－", "、", "，", "／"};

// Each character's width in ems; a newline is a negative width.
std::vector<float> glyph_widths(std::string_view utf8) {
    std::vector<float> widths;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (lead == '\n') widths.push_back(-1);
        else widths.push_back(lead < 0x80 ? kNarrow : 1.0f);
        i += length;
    }
    return widths;
}

// Wraps between any two glyphs, not at words: ten glyphs of 1 em on a 4 em line give 4, 4 and 2,
// so three lines. A glyph wider than the line stays on it when the line is empty, which avoids
// counting a blank line.
int line_count(const std::vector<float>& widths, float line_width_in_ems) {
    int lines = 1;
    float used = 0;
    for (float w : widths) {
        if (w < 0) {
            ++lines;
            used = 0;
        } else if (used > 0 && used + w > line_width_in_ems) {
            ++lines;
            used = w;
        } else {
            used += w;
        }
    }
    return lines;
}

bool fits(const std::vector<float>& widths, Rect box, float size) {
    const int lines = line_count(widths, box.w * kMargin / size);
    // Three lines at size 20 need (2 × 1.4 + 1) × 20 = 76 units of height.
    return (float(lines - 1) * kLineStep + 1.0f) * size <= box.h;
}

float fitted_size(std::string_view utf8, Rect box, float size, float min_size) {
    const std::vector<float> widths = glyph_widths(utf8);
    // From 20 with a minimum of 17.5 this tries 20, 19 and 18, then returns 17.5 untested.
    for (float s = size; s > min_size; s -= 1)
        if (fits(widths, box, s)) return s;
    return min_size;
}

}  // namespace

bool text_fits(std::string_view utf8, Rect box, float size) { return fits(glyph_widths(utf8), box, size); }

std::string cut_to_fit(std::string_view utf8, Rect box, float size) {
    std::string text(utf8);
    if (text_fits(text, box, size)) return text;
    // The mark's own width is part of each test. When not even "…" alone fits, the result is
    // empty.
    while (!text.empty()) {
        // Back one whole character: its lead byte and the continuation bytes after it.
        std::size_t last = text.size() - 1;
        while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
        text.erase(last);
        if (text_fits(text + "…", box, size)) return text + "…";
    }
    return text;
}

FittedText fit_text(std::string_view utf8, Rect box, float size, float min_size) {
    FittedText best{std::string(utf8), size};
    if (box.w <= 0 || box.h <= 0 || size <= min_size) return best;
    best.size = fitted_size(utf8, box, size, min_size);
    // A text that wraps anyway reads better broken at a mark, even at the same size: of the
    // breaks that fit, the largest size wins, then the most even halves.
    if (line_count(glyph_widths(utf8), box.w * kMargin / best.size) == 1) return best;
    // Negative means no broken text has been chosen yet, so the first one that fits replaces the
    // unbroken text even at an equal size.
    float best_unevenness = -1;
    for (std::string_view mark : kBreakMarks)
        for (std::size_t at = utf8.find(mark); at != std::string_view::npos; at = utf8.find(mark, at + 1)) {
            const std::size_t cut = at + mark.size();
            // A break after the final character would only add an empty line.
            if (cut >= utf8.size()) break;
            std::string broken = std::string(utf8.substr(0, cut)) + "\n" + std::string(utf8.substr(cut));
            const float s = fitted_size(broken, box, size, min_size);
            // fitted_size() can return min_size for a text that spills, hence the second check.
            if (!fits(glyph_widths(broken), box, s) || s < best.size) continue;
            const float unevenness = std::abs(float(glyph_widths(utf8.substr(0, cut)).size()) -
                                              float(glyph_widths(utf8.substr(cut)).size()));
            if (s > best.size || best_unevenness < 0 || unevenness < best_unevenness) {
                best = {std::move(broken), s};
                best_unevenness = unevenness;
            }
        }
    return best;
}

}  // namespace host
