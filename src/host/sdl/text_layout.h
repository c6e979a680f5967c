// host/sdl/text_layout.h — breaking a label's text into lines that fit its box.
//
// Chinese breaks between any two characters, Latin words and numbers only at spaces, and a
// newline in the text always breaks. A closing mark (，。、！？：；」) never starts a line: it
// stays at the end of the line before, a little past the edge if need be (up to three marks: a
// longer run goes on to the next line, so layout stays linear in the text's length); an opening mark (「（)
// never ends one. A word wider than the whole box is broken between its characters. Widths
// come from the measure function, so this is plain code that tests can drive without a font.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::sdl {

using MeasureText = std::function<int(std::string_view)>;

// max_width <= 0: no wrapping, only the text's own newlines break.
std::vector<std::string> break_lines(std::string_view utf8, int max_width, const MeasureText& width_of);

}  // namespace host::sdl
