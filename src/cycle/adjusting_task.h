// cycle/adjusting_task.h — 調整: the end-of-period facts turned into adjusting entries, then posted.
//
// AdjustingTask takes the chosen case's adjusting entries one at a time, as the core derives
// them from the facts. The fact is on the left; the chart's accounts are tabs on the right,
// and under them the entry's rows, as many as the entry has lines. The player chooses a row's
// 會計科目 cell, taps (or Enters on) the account's tab to write it there, and types the amount
// into the row's 借方 or 貸方 cell; a tapped tab also shows the account's balance so far.
// Confirm judges the entry in any order of its rows: an account the entry does not use, an
// amount on the wrong side and a wrong amount are each marked at the row, with the basis the
// core works out from the fact (「帳上 11,000，期末應有 7,500，差額 3,500 已耗用」) and the
// account's rule. A right entry is then posted: the player types each account's balance after
// the posting into 過帳後餘額 (餘額在 借/貸 turns the chosen row's side) and confirms again.
// Every judged cell goes into the history; the last entry, or the clock's limit, ends the task.
//
// Digits, 00, 000, Backspace and ClearCell type into the chosen amount cell; Tab moves the
// focus ring over the cells and the tabs, and Enter on the chosen cell confirms.
//
// The same component writes the closing entries (Kind "closing", the 結帳 task): the entries
// are then the core's closing entries, the balances met are the adjusted ones, a wrong side
// is explained by the closing rule (「收入類科目結帳時借記，轉入本期損益」) and the posting
// goes into the closed ledgers. The scene gives it as many rows as the longest entry needs.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "books/cycle.h"
#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"

class AdjustingTask : public cycle::CycleTask, public cycle::NumberPadKeys<AdjustingTask> {
    friend class cycle::NumberPadKeys<AdjustingTask>;

public:
    static constexpr int kRows = 16;  // at most; the scene's Rows say how many are on show
    enum Cell { AccountCell, DebitCell, CreditCell, BalanceCell, kCells };

    host::ComponentRef<host::TextLabel> FactHeading;
    host::ComponentRef<host::TextLabel> FactText;
    host::ComponentRef<host::TextLabel> LedgerLine;
    std::vector<host::ObjectRef> Tabs;  // children Text
    std::vector<host::ObjectRef> Rows;  // children Account, Debit, Credit, Balance (each an Image with a child Text)
    host::ObjectRef SideButton;
    host::Colour LockedFill = palette::kUnanswered;
    host::Colour TabColour = palette::kSecondary;
    host::Colour OpenTabColour = palette::kPrimary;
    std::string Kind = "adjusting";  // or "closing"
    int Entry = 0;    // the entry on show
    int Entries = 0;
    bool Posting = false;  // the entry is right; its balances are being posted
    int Row = 0;           // the chosen row
    int Chosen = AccountCell;
    int Open = -1;  // the tab last tapped

    void Confirm();
    void ToggleSide();
    void Backspace();
    void ClearCell();

    void tab_pressed(int index);
    void cell_pressed(int row, int cell);

    bool closing() const { return Kind == "closing"; }
    const std::vector<books::Entry>& entries() const { return closing() ? cycle_->closing : cycle_->adjustments; }
    const books::Entry& adjustment() const { return entries()[static_cast<std::size_t>(Entry)]; }
    int rows() const { return static_cast<int>(std::min(adjustment().lines.size(), std::min<std::size_t>(Rows.size(), kRows))); }
    // The account written on a row, "" when none.
    std::string account_on(int row) const;
    // The ledger row the entry on show writes into the account when posted.
    const books::LedgerRow* posted_row(const std::string& account) const;

private:
    std::string task_word() const override { return Kind; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    struct Line {
        int account = -1;  // chart index
        cycle::Figure figures[3];  // 借方, 貸方, 過帳後餘額
        int balance_side = 0;      // 0 借, 1 貸
        bool wrong[kCells] = {};
    };
    cycle::Figure& figure(int row, int cell) { return lines_[static_cast<std::size_t>(row)].figures[cell - DebitCell]; }
    void type(const std::string& digits);
    void start_entry();
    void judge_entry();
    void judge_posting();
    void post(const books::Entry& e);
    void show();
    host::Object& cell(int row, int cell) const;
    std::string question() const;
    const char* word() const { return closing() ? "結帳" : "調整"; }
    std::string entry_word() const { return closing() ? "結帳分錄" : "調整"; }
    std::string basis() const;

    std::map<std::string, books::Money> balances_;  // signed, the entries posted so far
    Line lines_[kRows];
    bool missed_entry_ = false;
    int entry_started_ = 0;
};

class AdjustingTarget : public host::Component {
public:
    host::ComponentRef<AdjustingTask> Task;
    std::string Kind;  // "tab", "account", "debit", "credit", "balance"
    int Index = 0;     // the tab, or the row
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
