// cycle/trial_task.h — 試算表: the balance-form trial balance built from the ledgers, then the
// posting errors a trial balance does or does not reveal.
//
// TrialTask first lays out the chosen case's trial balance (餘額式), row by row: the ledger of
// the row's account is open on the right (its last rows with the running balance, and both
// totals), and the player types its balance into 借方 or 貸方, the last row being 合計. Confirm judges the
// row against the core's trial balance; a wrong cell is marked with its reason (the ledger's
// totals and which side the balance is on).
//
// Then the error drills (books/trial_errors.h): the trial balance of a copy of the postings
// with one error planted, and the entry it is in. The player finds the account the error
// leaves wrong (a tab, or its row), says whether the trial balance can reveal the error
// (能發現 / 無法發現), and types the account's right figures into its row. Confirm judges all
// three; what was wrong is marked, with the cause and the clue (the difference, divisible by 9
// for a slide or a transposition; 「試算表無法發現的錯誤」 for an omission or a double posting).
// Every judged cell goes into the history; the last drill, or the clock's limit, ends the task.
//
// Digits, 00, 000, Backspace and ClearCell type into the chosen cell; Tab moves the focus ring
// over the cells, the tabs and the two answers, and Enter on the chosen cell confirms.
#pragma once

#include <string>
#include <vector>

#include "books/cycle.h"
#include "books/trial_errors.h"
#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"

class TrialTask : public cycle::CycleTask, public cycle::NumberPadKeys<TrialTask> {
    friend class cycle::NumberPadKeys<TrialTask>;

public:
    enum Cell { AccountCell, DebitCell, CreditCell };
    enum Answer { NoAnswer = -1, Reveals = 0, Hides = 1 };

    std::vector<host::ObjectRef> Rows;  // children Account, Debit, Credit (each an Image with a child Text)
    host::ObjectRef LedgerGroup;
    host::ComponentRef<host::TextLabel> LedgerName;
    std::vector<host::ObjectRef> LedgerRows;  // children Date, Page, Debit, Credit, Balance
    host::ComponentRef<host::TextLabel> LedgerTotals;
    host::ObjectRef DrillGroup;
    host::ComponentRef<host::TextLabel> DrillHeading;
    host::ComponentRef<host::TextLabel> DrillEntry;
    std::vector<host::ObjectRef> Tabs;  // children Text
    host::ObjectRef RevealYes;
    host::ObjectRef RevealNo;
    host::Colour BlankFill = palette::kClear;
    host::Colour CurrentRowFill = palette::kSecondary;
    host::Colour TabColour = palette::kSecondary;
    host::Colour OpenTabColour = palette::kPrimary;
    bool Drilling = false;  // the trial balance is built; the error drills are on
    int Row = 0;            // building: the sheet row being filled
    int SheetRows = 0;
    int Chosen = DebitCell;
    int Drill = 0;
    int Drills = 0;
    int Account = -1;  // drilling: the chart index of the account chosen
    int Reveal = NoAnswer;

    void Confirm();
    void Backspace();
    void ClearCell();
    void AnswerReveals() { answer(Reveals); }
    void AnswerHides() { answer(Hides); }

    void cell_pressed(int visible, int cell);
    void tab_pressed(int index);

    // The rows on the sheet: building, the case's trial balance then 合計; drilling, every
    // account either trial balance has, in chart order, then 合計.
    std::vector<std::string> sheet_accounts() const;
    const books::TrialBalance& right_trial() const { return cycle_->trial; }
    const books::ErrorDrill& drill() const { return drills_[static_cast<std::size_t>(Drill)]; }

private:
    std::string task_word() const override { return "trial"; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    int built_rows() const { return static_cast<int>(cycle_->trial.rows.size()) + 1; }
    void type(const std::string& digits);
    void answer(int reveal);
    void judge_row();
    void judge_drill();
    void start_drills();
    void start_drill();
    void show();
    void show_ledger();
    void show_drill();
    int focus_row() const;  // the sheet row in view
    int first_visible() const;
    int sheet_row_of(const std::string& account) const;
    host::Object& cell(std::size_t visible, int c) const;
    std::string account_name() const;

    std::vector<books::ErrorDrill> drills_;
    std::vector<std::string> accounts_;  // sheet_accounts(), kept while a phase lasts
    cycle::Figure figures_[2];           // 借方, 貸方 of the row being typed
    bool wrong_[3] = {};
    bool wrong_reveal_ = false;
    bool missed_ = false;
    int started_ = 0;
    int built_first_try_ = 0;
};

class TrialTarget : public host::Component {
public:
    host::ComponentRef<TrialTask> Task;
    std::string Kind;  // "account", "debit", "credit", "tab"
    int Index = 0;     // the visible row, or the tab
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
