// learn/question.h — a question as a stage asks it, and the item keys review draws again.
//
// A stage builds its question from its own row when it puts it up, and hands it to the
// learning layer with the answer (learning.h): nothing reads the stage's state afterwards.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/texture.h"
#include "learn/answer_record.h"

namespace learn {

struct Question {
    QuestionKind kind = QuestionKind::Classification;
    std::string item, question, expected, category, reason;
    // In 第一關 a miss keeps the card, and on the panels a wrong choice keeps the question: the
    // feedback then says only what is not right.
    bool retried_on_miss = false;
    // On the card stages a time-out keeps the card too: its feedback holds the answer back.
    bool retried_on_timeout = false;
    // What was on show, for the explanation after an answer: the choices in their order on
    // screen (empty for an entry) and the card's picture, if any.
    std::vector<std::string> choices;
    std::shared_ptr<host::Sprite> picture;
};

// The item keys: "Stage1_Level1#7", "Stage1_Level1#7#增加", "Project_001#3", "QuestionBank#12".
std::string card_item(const std::string& table, int no);
std::string direction_item(const std::string& table, int no, bool increase);
std::string entry_item(const std::string& table, int no);
std::string panel_item(int no);

// 第一關: which category the account belongs to (the five categories are its choices).
Question classification_question(const std::string& table, int no, const std::string& account,
                                 const std::string& category);
// 第二關: on which side the account's increase or decrease goes.
Question direction_question(const std::string& table, int no, const std::string& account, const std::string& category,
                            bool increase, bool debit);
// A question bank's question as a panel shows it.
Question panel_question(int no, const std::string& topic, const std::string& question, const std::string& answer,
                        const std::string& explanation);

}  // namespace learn
