// timed/panel_key.h — what a question panel asks, for the feedback and the learning record.
#pragma once

#include <string>

#include "host/component.h"

// Sits on every question panel of a panel quiz, written by the panel scene generator from the
// question bank: the bank's number, topic and question, the right choice and its explanation.
class PanelKey : public host::Component {
public:
    int no = 0;
    std::string topic;
    std::string question;
    std::string answer;
    std::string explanation;
};
