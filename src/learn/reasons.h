// learn/reasons.h — the one-line reasons after a miss, made from the account facts and the
// debit/credit rules (never typed per question).
//
//   classification  「應付帳款屬於負債」, with its meaning when known: 「…：賒購…的款項」
//   the retry hint   「應付帳款不是資產」 (第一關 keeps the card, so the answer is not given away)
//   direction        「應付帳款是負債，負債增加記貸方」; a contra account reverses its category's
//                    rule: 「累計折舊是資產的抵銷科目，增加記貸方」; a two-way account gives the
//                    event its side stands for: 「業主往來記借方：業主提取，權益減少」
//   an entry line    「現金是資產，記在貸方表示減少」, 「業主往來記在貸方表示業主代付或投入，權益增加」
// An account with no facts gets the plain rule: 「應付帳款增加記貸方」.
#pragma once

#include <string>

namespace learn {

std::string side_word(bool debit);  // 借方 / 貸方
std::string classification_reason(const std::string& account, const std::string& category);
std::string classification_not(const std::string& account, const std::string& given);
std::string direction_reason(const std::string& account, bool increase, bool debit);
std::string entry_line_reason(const std::string& account, bool placed_debit);
// The rule behind a line of the right entry, short enough for four in a line: 「現金：資產減少記貸方」.
std::string entry_line_rule(const std::string& account, bool debit);

}  // namespace learn
