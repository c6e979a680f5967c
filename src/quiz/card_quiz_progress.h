// quiz/card_quiz_progress.h — how far the player is towards clearing a card quiz stage.
//
// Every frame CardQuizProgress reads the static RightAnswer of the controller class named in
// `controller` (one of the four card-quiz controllers) and writes "答對 N / goal" into `label`,
// N kept within 0 and goal. A class without a RightAnswer field stops the update with a failure
// line (BadValue); a missing label likewise.
#pragma once

#include <string>

#include "host/component.h"
#include "host/refs.h"
#include "host/ui.h"

class CardQuizProgress : public host::Component {
public:
    std::string controller;
    host::ComponentRef<host::TextLabel> label;
    int goal = 10;

    void every_frame() override;
};
