// feedback/question_sources.h — what each stage has on show, read from the stage's own state.
//
// A stage scene's AnswerFeedback names its form: S1L1 S1L2 (第一關, the card's account and its
// category), S2L1 S2L2 (第二關, the card with its drawn change and the side), S3L1 S3L2 (第三關,
// the entry on show), Panel (the active panel among `panels`, described by its PanelKey).
// The source reads the question when an answer comes, so it always sees the one answered.
#pragma once

#include <string>

#include "host/component.h"
#include "host/refs.h"
#include "learn/learning.h"
#include "timed/panel_key.h"

namespace feedback {

using learn::Question;
using learn::QuestionSource;

// An empty source for an unknown form.
QuestionSource source_for(const std::string& form, const host::ObjectRef& panels);

// The item keys, shared with the review that draws them again.
std::string card_item(const std::string& table, int no);
std::string direction_item(const std::string& table, int no, bool increase);
std::string entry_item(const std::string& table, int no);
std::string panel_item(int no);

Question classification_question(const std::string& table, int no, const std::string& account,
                                 const std::string& category);
Question direction_question(const std::string& table, int no, const std::string& account, const std::string& category,
                            bool increase, bool debit);
Question panel_question(const PanelKey& key);

}  // namespace feedback
