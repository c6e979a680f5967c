// timed/quiz_progress.h — two small helpers of the timed quiz scenes.
//
// QuizProgress shows which question of a stage is on: every frame it reads the public field t
// of the quiz component named quiz_class on the object quiz (any class with a t: the panel
// quizzes, CountDownTime) and writes "第 t / questions 題" into label, t kept within 1 and
// questions (t runs one past the last question when the stage ends).
//
// WrongChoice sits on a wrong choice of a question panel, beside the Button that charges the
// miss: its Mark routine, bound after data.Bad, colours the choice red and stops it taking
// further presses, so the player sees what was wrong and one wrong choice costs one miss.
//
// Failures: a missing quiz object, label, class or field t stops the frame's update (host
// failure line); Mark needs an Image and a Button on its own object.
#pragma once

#include <string>

#include "flow/palette.h"
#include "host/component.h"
#include "host/geometry.h"
#include "host/refs.h"
#include "host/ui.h"

class QuizProgress : public host::Component {
public:
    host::ObjectRef quiz;
    std::string quiz_class;
    host::ComponentRef<host::TextLabel> label;
    int questions = 20;

    void every_frame() override;
};

class WrongChoice : public host::Component {
public:
    host::Colour colour = palette::kWrong;

    void Mark();
};
