/*
 * Fills Question values for the three kinds of stage question: prompt, expected answer, category,
 * reason and retry flags. The builders take their item key from the key helpers here, so review
 * can find the same row again by an equal string. Choices and picture are left empty by these
 * builders.
 */
#include "learn/question.h"

#include "learn/reasons.h"

namespace learn {

std::string card_item(const std::string& table, int no) { return table + "#" + std::to_string(no); }
// The suffix makes the increase and the decrease of one row two separate items.
std::string direction_item(const std::string& table, int no, bool increase) {
    return card_item(table, no) + (increase ? "#增加" : "#減少");
}
// Same form as card_item, so a card and an entry with one number differ only by their table names.
std::string entry_item(const std::string& table, int no) { return table + "#" + std::to_string(no); }
std::string panel_item(int no) { return "QuestionBank#" + std::to_string(no); }

Question classification_question(const std::string& table, int no, const std::string& account,
                                 const std::string& category) {
    Question q;
    q.kind = QuestionKind::Classification;
    q.item = card_item(table, no);
    q.question = account;
    q.expected = category;
    q.category = category;
    q.reason = classification_reason(account, category);
    q.retried_on_miss = true;
    q.retried_on_timeout = true;
    return q;
}

Question direction_question(const std::string& table, int no, const std::string& account, const std::string& category,
                            bool increase, bool debit) {
    Question q;
    q.kind = QuestionKind::Direction;
    q.item = direction_item(table, no, increase);
    q.question = account + (increase ? " 增加" : " 減少");
    q.expected = side_word(debit);
    q.category = category;
    q.reason = direction_reason(account, increase, debit);
    // retried_on_miss stays false: with two sides, a wrong choice already gives away the right
    // one.
    q.retried_on_timeout = true;
    return q;
}

Question panel_question(int no, const std::string& topic, const std::string& question, const std::string& answer,
                        const std::string& explanation) {
    Question q;
    q.kind = QuestionKind::Panel;
    q.item = panel_item(no);
    q.question = question;
    q.expected = answer;
    q.category = topic;
    q.reason = explanation;
    return q;
}

}  // namespace learn
