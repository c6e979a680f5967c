// flow/palette.h — the game's colours, written once.
//
// Every component that colours a right or wrong answer, a chosen chip or a plain panel takes its
// default from here, so a change of the look is one edit (docs/visual_style.md shows each colour
// and what it is for). A scene may still set any colour field to another value.
//
// The pairs a player reads (text on a fill) pass WCAG AA: body text, primary and the deep
// variants on white or cream; white on primary, right, deep right and wrong.
#pragma once

#include "host/geometry.h"

namespace palette {

inline constexpr host::Colour kBodyText{30, 30, 30, 255};        // #1E1E1E questions, explanations
inline constexpr host::Colour kPanel{255, 255, 255, 255};        // #FFFFFF cards, boards, boxes
inline constexpr host::Colour kPrimary{31, 78, 121, 255};        // #1F4E79 buttons, chips, titles
inline constexpr host::Colour kAccent{224, 122, 31, 255};        // #E07A1F the one call to action
inline constexpr host::Colour kSecondary{220, 230, 240, 255};    // #DCE6F0 back / menu buttons
inline constexpr host::Colour kRight{46, 139, 87, 255};          // #2E8B57 right answers
inline constexpr host::Colour kWrong{192, 57, 43, 255};          // #C0392B wrong answers, hearts
// Darker than kRight so that words on white and white words on it both pass AA.
inline constexpr host::Colour kDeepRight{30, 110, 65, 255};      // #1E6E41
// The accent darkened for a chosen choice's fill under white words.
inline constexpr host::Colour kDeepAccent{168, 84, 0, 255};      // #A85400
inline constexpr host::Colour kChosenBox{252, 235, 215, 255};    // #FCEBD7 a box the player picked
inline constexpr host::Colour kUnanswered{236, 230, 218, 255};   // #ECE6DA a question not yet answered
// The accounting-cycle tasks' cells and marks.
inline constexpr host::Colour kMutedText{95, 90, 82, 255};       // #5F5A52 notes and captions
inline constexpr host::Colour kRightMark{35, 122, 75, 255};      // #237A4B a right cell's mark
inline constexpr host::Colour kWrongFill{250, 219, 216, 255};    // #FADBD8 a wrong cell
inline constexpr host::Colour kClear{255, 255, 255, 0};          // no fill

}  // namespace palette
