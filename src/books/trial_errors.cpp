/*
 * Plants one posting error in a copy of a case's journal, takes the trial balance of that copy
 * through trial_of() and compares it with the one from the untouched journal. choose_line()
 * settles which entry and line a kind falls on, error_drill() alters the copy there and words the
 * cause and the clue, and error_drills() goes through the kinds in turn. The case itself is never
 * changed and nothing is kept between calls, so a drill can be worked out again from the case and
 * the kind.
 */
#include "books/trial_errors.h"

#include <algorithm>

namespace books {

namespace {

const char* side_word(Side s) { return s == Side::Debit ? "借方" : "貸方"; }
Side other(Side s) { return s == Side::Debit ? Side::Credit : Side::Debit; }

// A slide moves the figure one place: a round figure loses a zero, any other gains one.
Money slid(Money amount) { return amount % 100 == 0 ? amount / 10 : amount * 10; }

// Two adjacent digits swapped, the first pair that differs and leaves no leading zero; 0 when none.
Money transposed(Money amount) {
    // Works on the decimal digits: 5400 becomes 4500. In 1050 the first pair is passed over, since
    // 0150 would lose a digit, and the next pair gives 1500. 100 has no usable pair, and the 0 it
    // returns tells choose_line() that the line does not fit.
    std::string d = std::to_string(amount);
    for (std::size_t i = 0; i + 1 < d.size(); ++i) {
        if (d[i] == d[i + 1] || (i == 0 && d[1] == '0')) continue;
        std::swap(d[i], d[i + 1]);
        return std::stoll(d);
    }
    return 0;
}

// The line each kind plants its error in, searched from a different point of the journal so
// that a case's drills fall on different entries.
std::optional<std::pair<std::size_t, std::size_t>> choose_line(const Case& c, PostingError kind) {
    const std::size_t n = c.journal.size();
    if (n == 0) return std::nullopt;
    // The scan visits each entry once, wrapping past the end: with 12 entries Transposition (value
    // 1) starts at index 7, runs to 11 and goes on from 0 to 6. Reordering the enumerators would
    // move the drills to other entries.
    const std::size_t start = (static_cast<std::size_t>(kind) * 5 + 2) % n;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t at = (start + k) % n;
        const Entry& e = c.journal[at];
        for (std::size_t l = 0; l < e.lines.size(); ++l) {
            const Money a = e.lines[l].amount;
            // OneSided takes an entry's last line and WrongSide its first, both only where another
            // line remains to be out of step with. Omission and Double act on the whole entry, so
            // a first line is all they need.
            const bool fits = kind == PostingError::Slide           ? a >= 100
                              : kind == PostingError::Transposition ? transposed(a) != 0
                              : kind == PostingError::OneSided      ? e.lines.size() >= 2 && l + 1 == e.lines.size()
                              : kind == PostingError::WrongSide     ? e.lines.size() >= 2 && l == 0
                                                                    : l == 0;
            if (fits) return std::pair{at, l};
        }
    }
    return std::nullopt;
}

std::string entry_name(const Entry& e) { return "第 " + std::to_string(e.no) + " 筆（" + e.text + "）"; }

}  // namespace

const char* posting_error_word(PostingError kind) {
    switch (kind) {
    case PostingError::Slide: return "移位";
    case PostingError::Transposition: return "換位";
    case PostingError::OneSided: return "單方過帳";
    case PostingError::WrongSide: return "借貸方向錯誤";
    case PostingError::Omission: return "整筆漏過";
    case PostingError::Double: return "整筆重複過帳";
    }
    return "";
}

// An account absent from the rows comes back as zeros, so error_drill() can compare accounts that
// stand in only one of the two trial balances.
TrialRow trial_row(const TrialBalance& tb, const std::string& account) {
    for (const TrialRow& r : tb.rows)
        if (r.account == account) return r;
    return {account, 0, 0};
}

std::optional<ErrorDrill> error_drill(const Case& c, PostingError kind) {
    const auto chosen = choose_line(c, kind);
    if (!chosen) return std::nullopt;
    const auto [at, l] = *chosen;
    std::vector<Entry> journal = c.journal;
    Entry& e = journal[at];
    // The correct entry is read from the case, not from the copy, because the copy's lines are
    // erased or its vector grows below.
    const Entry& right = c.journal[at];
    const Posting p = right.lines[l];
    ErrorDrill d;
    d.kind = kind;
    d.entry = right.no;
    d.line = l;
    const std::string line_words = "「" + p.account + "」" + side_word(p.side) + " " + format_money(p.amount);
    switch (kind) {
    case PostingError::Slide:
    case PostingError::Transposition: {
        const Money wrong = kind == PostingError::Slide ? slid(p.amount) : transposed(p.amount);
        e.lines[l].amount = wrong;
        d.cause = entry_name(right) + line_words + " 誤過為 " + format_money(wrong) + "（" + posting_error_word(kind) + "）";
        break;
    }
    case PostingError::OneSided:
        e.lines.erase(e.lines.begin() + static_cast<std::ptrdiff_t>(l));
        d.cause = entry_name(right) + "只過了一方，" + line_words + " 漏過";
        break;
    case PostingError::WrongSide:
        e.lines[l].side = other(p.side);
        d.cause = entry_name(right) + line_words + " 誤過入" + side_word(other(p.side));
        break;
    case PostingError::Omission:
        e.lines.clear();
        d.cause = entry_name(right) + "整筆漏過，沒有過入分類帳";
        break;
    case PostingError::Double:
        // Inserting may move the copy's entries, so the reference e must not be used after this.
        journal.insert(journal.begin() + static_cast<std::ptrdiff_t>(at) + 1, right);
        d.cause = entry_name(right) + "整筆過了兩次";
        break;
    }
    d.trial = trial_of(c, journal);
    d.difference = d.trial.debit_total - d.trial.credit_total;
    const TrialBalance truth = trial_of(c, c.journal);
    // Walking the chart rather than the altered entry gives the affected accounts in chart order
    // and leaves out those whose debit and credit figures come out unchanged.
    for (const ChartAccount& a : c.chart) {
        const TrialRow was = trial_row(truth, a.name), now = trial_row(d.trial, a.name);
        if (was.debit != now.debit || was.credit != now.credit) d.affected.push_back(a.name);
    }
    const Money gap = d.difference < 0 ? -d.difference : d.difference;
    if (d.revealed()) {
        d.reveal = "試算表借方合計 " + format_money(d.trial.debit_total) + "，貸方合計 " + format_money(d.trial.credit_total) +
                   "，差額 " + format_money(gap) + "：借貸不平衡，試算表能發現這個錯誤";
        // Sliding 5400 to 540 leaves 4860, which is 9 × 540; swapping it to 4500 leaves 900, which
        // is 9 × 100. A line on the wrong side is missing from one total and added to the other,
        // hence twice its amount.
        if (kind == PostingError::Slide || kind == PostingError::Transposition)
            d.reveal += "；差額可被 9 整除（" + format_money(gap) + " ÷ 9 ＝ " + format_money(gap / 9) + "），是移位或換位的線索";
        else if (kind == PostingError::WrongSide)
            d.reveal += "；差額是金額的兩倍，除以 2 得 " + format_money(gap / 2) + "，找這個金額記錯邊的一行";
        else
            d.reveal += "；差額正是漏過的金額，找這個金額的一行";
    } else {
        d.reveal = "借貸同時" + std::string(kind == PostingError::Double ? "多記 " : "少記 ") + format_money(p.amount) +
                   "，試算表借貸合計都是 " + format_money(d.trial.debit_total) +
                   "，仍然平衡：這是試算表無法發現的錯誤（整筆漏過、重複過帳、科目用錯、借貸同額錯誤都是）";
    }
    return d;
}

std::vector<ErrorDrill> error_drills(const Case& c) {
    std::vector<ErrorDrill> drills;
    // Relies on the enumerators running from 0 without gaps up to kPostingErrors. A drill that
    // leaves no account wrong is dropped, as it would have no answer to find.
    for (int k = 0; k < kPostingErrors; ++k)
        if (auto d = error_drill(c, static_cast<PostingError>(k)); d && !d->affected.empty()) drills.push_back(std::move(*d));
    return drills;
}

}  // namespace books
