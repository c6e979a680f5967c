// timed/wrong_choice.h — WrongChoice, on a wrong choice of a question panel.
//
// It sits beside the Button that charges the miss: its Mark routine, bound after data.Bad,
// colours the choice red and stops it taking further presses, so the player sees what was
// wrong and one wrong choice costs one miss. It hands the miss to the learning layer with the
// panel's question (panel_key.h).
//
// Failures: Mark needs an Image and a Button on its own object.
#pragma once

#include "flow/palette.h"
#include "host/component.h"
#include "host/geometry.h"

class WrongChoice : public host::Component {
public:
    host::Colour colour = palette::kWrong;

    void Mark();
};
