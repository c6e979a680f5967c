// host/text_fit.h — a label size that keeps a text inside its box.
//
// fit_text() gives the largest size from `size` down to `min_size` (whole steps) at which the
// text, broken into lines as wide as the box, fits the box's height; at min_size it stops
// shrinking even if the text still spills. When breaking the text after one of its dashes or
// commas (－ 、 ， ／) lets it stand larger, the text comes back with a newline there, so a long
// account name reads 「備抵損失－」「應收帳款」 rather than losing its last character to a line of
// its own. It needs no font: an ideograph or full-width mark is one em wide, anything narrower
// (Latin letters, digits, ASCII marks) 0.6 em, a newline always breaks, and lines stand 1.4 em
// apart with one em for the last, as the backends draw them. A box without width or height
// keeps the text and `size`.
#pragma once

#include <string>
#include <string_view>

#include "host/geometry.h"

namespace host {

struct FittedText {
    std::string text;
    float size = 0;
};

FittedText fit_text(std::string_view utf8, Rect box, float size, float min_size);
// True when the text, broken into lines as wide as the box, stands inside it at this size.
bool text_fits(std::string_view utf8, Rect box, float size);
// The text as it is when it fits the box at this size, else cut short with "…" until it does.
std::string cut_to_fit(std::string_view utf8, Rect box, float size);

}  // namespace host
