// books/trial_errors.h — posting errors planted in a copy of a case's journal, for the trial
// balance's drills.
//
// error_drills() plants one error of each kind into a copy of the case's postings and takes the
// trial balance of the erring ledgers: 移位 (a figure slid one place), 換位 (two adjacent digits
// swapped), 單方過帳 (one line of an entry left unposted), 借貸方向錯誤 (a line posted to the
// other side), 整筆漏過 and 整筆重複過帳. The first four leave the totals apart — the trial balance
// reveals them, and a slide's or a transposition's difference divides by 9 — the last two leave
// them equal: 「試算表無法發現的錯誤」. Each drill says which accounts it leaves wrong, what their
// right figures are (the case's own trial balance) and why, in words the task shows.
//
// The lines are chosen from the journal by the kind alone, so a drill is the same every time it
// is asked (錯題重練 works it out again from the case and the kind).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/cycle.h"

namespace books {

enum class PostingError { Slide, Transposition, OneSided, WrongSide, Omission, Double };
inline constexpr int kPostingErrors = 6;
const char* posting_error_word(PostingError kind);  // 移位 …

struct ErrorDrill {
    PostingError kind = PostingError::Slide;
    int entry = 0;                      // the journal entry's no
    std::size_t line = 0;               // the line posted wrongly (the whole entry for 漏過 and 重複)
    std::vector<std::string> affected;  // accounts whose balance the error leaves wrong, any of which finds it
    TrialBalance trial;                 // taken from the erring ledgers
    Money difference = 0;               // debit total − credit total of that trial balance
    std::string cause;                  // 「第 3 筆「文具用品」借方 5,400 誤過為 540（移位）」
    std::string reveal;                 // whether the trial balance shows it, and the clue

    bool revealed() const { return difference != 0; }
};

// One drill of each kind the journal allows, in the kinds' order.
std::vector<ErrorDrill> error_drills(const Case& c);
std::optional<ErrorDrill> error_drill(const Case& c, PostingError kind);

// The row an account has in a trial balance; zeros when the account has no balance.
TrialRow trial_row(const TrialBalance& tb, const std::string& account);

}  // namespace books
