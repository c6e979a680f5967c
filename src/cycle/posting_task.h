// cycle/posting_task.h — 過帳: the month's journal posted line by line into three-column ledgers.
//
// PostingTask runs the task on the chosen case. The journal is on the left, the line to post
// next on a chip under it; the chart's ledgers are tabs on the right, the open ledger below
// them with the rows posted so far. The player posts the line by dragging the chip onto its
// ledger's tab (or tapping the chip, then the tab: the kit's two ways); the ledger opens with
// a new row, its date, memo and journal page written in. The player types the amount into
// the 借方 or 貸方 cell and the running balance into 餘額 (ToggleSide says on which side the
// balance stands), then Confirm judges it:
//   - the wrong ledger is refused at its tab (「這一行的科目是現金，要過入現金的分類帳」) and
//     the chip goes back;
//   - an amount in the wrong column, a wrong amount or a wrong balance is marked at its cell,
//     each with its reason from the accounts list's rules (「預收收入是負債，貸方記增加，餘額
//     在貸方」) and the arithmetic of the balance.
// A wrong row stays to be mended and confirmed again; a right one is posted (the journal's
// 類頁 column gets the ledger's number) and the next line comes. Every judged cell goes into
// the history. When the last line is posted, or the clock's limit runs out, the result shows
// how many lines were posted right at the first try.
//
// Form "T" (the 1級 stage) shows the open ledger as a T-account instead: the debits on the
// left of the stem, the credits on the right, each with its date, and the balance under the T;
// the new posting's amount goes into the cell on its side, the balance below. The posting, its
// marking and its history are the same.
//
// Digits, 00, 000, Backspace and ClearCell type into the chosen cell; a tap on a cell (or the
// focus ring moved onto it with Tab) chooses it; Enter on a chosen cell, or on 確定, confirms.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "books/cycle.h"
#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"

class PostingTask : public cycle::CycleTask, public cycle::NumberPadKeys<PostingTask> {
    friend class cycle::NumberPadKeys<PostingTask>;

public:
    host::ComponentRef<host::TextLabel> EntryText;
    std::vector<host::ObjectRef> JournalRows;  // children Date, Account, Ref, Debit, Credit
    host::ObjectRef Chip;                      // a DragItem with a child Face
    host::ObjectRef ChipHome;
    std::vector<host::ObjectRef> Tabs;  // DropCells with a child Text
    host::ComponentRef<host::TextLabel> LedgerName;
    std::vector<host::ObjectRef> LedgerRows;  // children Date, Memo, Page, Debit, Credit, Balance
    std::string Form;                          // "T": a T-account in place of the three-column ledger
    std::vector<host::ObjectRef> DebitRows;    // the T-account's sides, children Date and Amount
    std::vector<host::ObjectRef> CreditRows;
    host::ComponentRef<host::TextLabel> BalanceLine;
    host::ObjectRef NewRow;                   // children Date, Memo, Page
    host::ObjectRef DebitCell;                // each with an Image and a child Text
    host::ObjectRef CreditCell;
    host::ObjectRef BalanceCell;
    host::ObjectRef SideButton;
    host::Colour TabColour = palette::kSecondary;
    host::Colour OpenTabColour = palette::kPrimary;
    host::Colour RowColour = palette::kClear;
    host::Colour CurrentRowColour = palette::kChosenBox;
    int Line = 0;         // the journal line to post next, counted over all entries
    int Lines = 0;
    int Target = -1;      // the chart account the line was put on, -1 none
    int Open = -1;        // the ledger on show
    int Chosen = -1;      // 0 借方, 1 貸方, 2 餘額
    int BalanceSide = 0;  // 0 借, 1 貸

    void Confirm();
    void ToggleSide();
    void Backspace();
    void ClearCell();

    void target_pressed(const std::string& kind, int index);

private:
    struct Place {
        std::size_t entry, line;
    };
    std::string task_word() const override { return "posting"; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    const books::Posting& posting() const;
    const books::Entry& entry() const { return case_->journal[places_[static_cast<std::size_t>(Line)].entry]; }
    const books::LedgerRow& expected_row() const;
    void type(const std::string& digits);
    void put_on(int account);
    void follow_chip();
    void choose(int cell);
    void show();
    void show_journal();
    void show_ledger();
    void show_t_account();
    cycle::Figure& figure(int cell) { return figures_[static_cast<std::size_t>(cell)]; }
    host::ObjectRef& cell_object(int cell) { return cell == 0 ? DebitCell : cell == 1 ? CreditCell : BalanceCell; }

    std::vector<Place> places_;
    std::map<std::string, std::vector<books::LedgerRow>> posted_;
    cycle::Figure figures_[3];
    bool wrong_[3] = {};
    int wrong_tab_ = -1;
    bool missed_line_ = false;
    int line_started_ = 0;
};

class PostingTarget : public host::Component {
public:
    host::ComponentRef<PostingTask> Task;
    std::string Kind;  // "tab", "debit", "credit", "balance"
    int Index = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
