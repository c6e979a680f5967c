// timed/panel_key.h — what a question panel asks, for the feedback and the learning record.
//
// A panel quiz hands the question of the panel it shows to the learning layer with each answer
// (panel_asked): the bank's question, its choices as the panel shows them.
#pragma once

#include <optional>
#include <string>

#include "host/component.h"
#include "learn/question.h"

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

// The bank's question a panel key describes.
learn::Question panel_question(const PanelKey& key);

// The question of the panel on show among `panels` (the first active one with a key), with its
// choices A to D as they read; a wrong choice keeps the question for another.
std::optional<learn::Question> panel_asked(const host::Object& panels);
