/*
 * Composes the explanations from account_facts, looked up afresh by account name on each call. The
 * direction and entry-line functions test the same cases in the same order: no facts gives a plain
 * sentence, a two-way account gives the event behind its side, and the rest name the category,
 * marked when contra. The no-facts test has to stay first, because what follows dereferences the
 * facts.
 */
#include "learn/reasons.h"

#include "learn/account_facts.h"

namespace learn {

std::string side_word(bool debit) { return debit ? "借方" : "貸方"; }

namespace {
// A two-way account's side is the event: 業主往來 is debited when the owner draws.
std::string two_way_event_words(const AccountFacts& facts, bool debit) {
    // The events are worded for an owner's account, so an account flagged two_way gets these words
    // whatever its name.
    return debit ? "業主提取，" + facts.category + "減少" : "業主代付或投入，" + facts.category + "增加";
}
std::string two_way_event(const AccountFacts& facts, bool debit) {
    return facts.name + "記" + side_word(debit) + "：" + two_way_event_words(facts, debit);
}
}  // namespace

std::string classification_reason(const std::string& account, const std::string& category) {
    std::string reason = account + "屬於" + category;
    const auto facts = account_facts(account);
    if (facts && facts->contra) reason += "（" + category + "的抵銷科目）";
    if (facts && facts->two_way) reason += "（借貸兩用）";
    if (facts && !facts->meaning.empty()) reason += "：" + facts->meaning;
    return reason;
}

std::string classification_not(const std::string& account, const std::string& given) {
    return account + "不是" + given;
}

std::string direction_reason(const std::string& account, bool increase, bool debit) {
    const std::string change = increase ? "增加" : "減少";
    const auto facts = account_facts(account);
    if (!facts) return account + change + "記" + side_word(debit);
    // increase is not used for a two-way account; the side alone picks the event.
    if (facts->two_way) return two_way_event(*facts, debit);
    // debit is already the contra account's own side; nothing is reversed here.
    if (facts->contra) return account + "是" + facts->category + "的抵銷科目，" + change + "記" + side_word(debit);
    return account + "是" + facts->category + "，" + facts->category + change + "記" + side_word(debit);
}

std::string entry_line_reason(const std::string& account, bool placed_debit) {
    const auto facts = account_facts(account);
    if (!facts) return account + "不該記在" + side_word(placed_debit);
    if (facts->two_way) return account + "記在" + side_word(placed_debit) + "表示" + two_way_event_words(*facts, placed_debit);
    // Equal flags mean an increase. 現金 increases on debit, so placed on credit it compares false
    // with true and reads 減少. A contra account gets no special turn, so increase_is_debit must
    // hold the account's own side, not its category's.
    const std::string change = placed_debit == facts->increase_is_debit ? "增加" : "減少";
    const std::string what = facts->contra ? facts->category + "的抵銷科目" : facts->category;
    return account + "是" + what + "，記在" + side_word(placed_debit) + "表示" + change;
}

std::string entry_line_rule(const std::string& account, bool debit) {
    const auto facts = account_facts(account);
    if (!facts) return account + "記" + side_word(debit);
    if (facts->two_way) return two_way_event(*facts, debit);
    const std::string change = debit == facts->increase_is_debit ? "增加" : "減少";
    if (facts->contra) return account + "：" + facts->category + "的抵銷科目，" + change + "記" + side_word(debit);
    return account + "：" + facts->category + change + "記" + side_word(debit);
}

}  // namespace learn
