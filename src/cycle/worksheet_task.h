// cycle/worksheet_task.h — 工作底稿: the ten-column worksheet filled row by row, cell by cell.
//
// WorksheetTask lays out the chosen case's worksheet: the accounts of the trial balance, then
// those the adjustments add, then 合計, 本期損益 and 總計. The trial balance's two columns are
// given; the player fills the rest of the row on show (調整, 調整後試算, 損益表, 資產負債表; on
// 本期損益 and 總計 the statement columns only), choosing a cell by a tap or by Tab and typing
// with the number pad or the keyboard's digits. Confirm judges every cell of the row against
// the core's worksheet: a wrong cell is marked and its reason given (the adjusting entries of
// the account, the arithmetic of the adjusted balance, the column its category goes to, how
// 本期損益 balances both pairs); the row stays to be mended. A right row moves on. Every judged
// cell goes into the history. The last row, or the clock's limit, ends it with the result.
#pragma once

#include <string>
#include <vector>

#include "books/cycle.h"
#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"

namespace cycle {
// The worksheet's rows as they are asked: the accounts, 合計, 本期損益, 總計.
int worksheet_rows(const books::Cycle& y);
const books::WorksheetRow& worksheet_row(const books::Cycle& y, int row);
// The cells a player fills: all but the trial balance's two, and on 本期損益 and 總計 the
// statement columns only.
bool worksheet_editable(const books::Cycle& y, int row, int column);
// Why a cell holds the core's figure: the account's adjustments, the adjusted balance's
// arithmetic, the column its category goes to, how 本期損益 balances both pairs.
std::string worksheet_reason(const books::Case& c, const books::Cycle& y, int row, int column);
}  // namespace cycle

class WorksheetTask : public cycle::CycleTask, public cycle::NumberPadKeys<WorksheetTask> {
    friend class cycle::NumberPadKeys<WorksheetTask>;

public:
    static constexpr int kColumns = books::kColumns;

    std::vector<host::ObjectRef> Rows;  // children Account and Cell0..Cell9 (each an Image with a child Text)
    host::Colour GivenFill = palette::kUnanswered;
    host::Colour BlankFill = palette::kClear;
    host::Colour CurrentRowFill = palette::kSecondary;
    int Row = 0;  // the sheet row being filled
    int SheetRows = 0;
    int Chosen = -1;  // the column

    void Confirm();
    void NextCell();
    void Backspace();
    void ClearCell();

    void target_pressed(int row, int column);

    // The sheet's rows as the task asks them: the accounts, 合計, 本期損益, 總計.
    const books::WorksheetRow& sheet_row(int row) const;
    bool editable(int row, int column) const;

private:
    std::string task_word() const override { return "worksheet"; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    void type(const std::string& digits);
    void start_row();
    void show();
    std::string reason(int row, int column) const;
    int first_visible() const;
    host::Object& cell(std::size_t visible, int column) const;

    cycle::Figure figures_[kColumns];
    bool wrong_[kColumns] = {};
    bool missed_row_ = false;
    int row_started_ = 0;
};

class WorksheetTarget : public host::Component {
public:
    host::ComponentRef<WorksheetTask> Task;
    int Row = 0;  // the visible row
    int Column = 0;
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
