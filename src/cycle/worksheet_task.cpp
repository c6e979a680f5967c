/*
 * Runs the ten-column worksheet one row at a time and explains each cell a player gets wrong. Row,
 * the index of the row being filled, drives the task: start_row opens it, typing fills figures_,
 * and Confirm compares those with the case's computed worksheet and either marks cells or moves
 * on. The free functions in cycle hold the row order, the editable cells and the wording of
 * reasons, and need only a case and its cycle, not a running task. show redraws everything from
 * that state each frame, so the input methods change state and leave the drawing to it.
 */
#include "cycle/worksheet_task.h"

#include <algorithm>

#include "host/clock.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

using books::Column;
using books::Money;

namespace {
host::TextLabel& text_of(host::Object& o, const char* child) { return o.child_or_throw(child).component<host::TextLabel>(); }
Column column_at(int c) { return static_cast<Column>(c); }
// Columns come in pairs with the debit side first, so an even index is a debit column.
bool debit_column(int c) { return c % 2 == 0; }
}  // namespace

int cycle::worksheet_rows(const books::Cycle& y) { return static_cast<int>(y.worksheet.rows.size()) + 3; }

// With 20 accounts, rows 0 to 19 are accounts, 20 is 合計, 21 is 本期損益 and 22 is 總計. The row must not
// be negative, and any row past 本期損益 yields 總計. The + 3 in worksheet_rows counts the same three
// closing rows, so the two must change together.
const books::WorksheetRow& cycle::worksheet_row(const books::Cycle& y, int row) {
    const books::Worksheet& w = y.worksheet;
    const int accounts = static_cast<int>(w.rows.size());
    if (row < accounts) return w.rows[static_cast<std::size_t>(row)];
    return row == accounts ? w.totals : row == accounts + 1 ? w.net : w.final_totals;
}

// 合計 itself is not past the accounts, so it is filled like an account row, from the adjustment
// columns on.
bool cycle::worksheet_editable(const books::Cycle& y, int row, int column) {
    const int accounts = static_cast<int>(y.worksheet.rows.size());
    if (row > accounts) return column >= static_cast<int>(Column::IncomeDebit);  // 本期損益, 總計
    return column >= static_cast<int>(Column::AdjustDebit);
}

const books::WorksheetRow& WorksheetTask::sheet_row(int row) const { return cycle::worksheet_row(*cycle_, row); }

bool WorksheetTask::editable(int row, int column) const { return cycle::worksheet_editable(*cycle_, row, column); }

void WorksheetTask::start() {
    // Set before start_row, which looks for a cell to choose only while Row is below SheetRows.
    SheetRows = cycle::worksheet_rows(*cycle_);
    Title->text = "工作底稿　" + case_->title;
    start_row();
    Notice->text = "試算表兩欄已填好。點格子（或按 Tab）選格，用數字鍵輸入，空白表示 0；整列填好按「確定」。";
    show();
}

// The row being filled, and what is typed into its cells.
cycle::Kept WorksheetTask::snapshot() const {
    cycle::Kept k;
    k.step = Row;
    // Only cells with something typed are kept, each under its column number, so column 4 goes
    // under "c4". The wrong marks are not kept.
    for (int c = 0; c < kColumns; ++c)
        if (!figures_[c].empty()) k.cells["c" + std::to_string(c)] = figures_[c].typed();
    if (missed_row_) k.cells["missed"] = "1";
    return k;
}

bool WorksheetTask::resume(const cycle::Kept& kept) {
    // A step equal to SheetRows is refused too, since no row is left there to fill.
    if (kept.step < 0 || kept.step >= SheetRows) return false;
    Row = kept.step;
    // Clears the figures and missed_row_, so it has to run before the kept ones are put back.
    start_row();
    for (int c = 0; c < kColumns; ++c)
        if (editable(Row, c)) figures_[c].digits(kept.cell("c" + std::to_string(c)));
    missed_row_ = kept.cell("missed") == "1";
    show();
    return true;
}

// Resets what belongs to one row and chooses its first editable cell: column 2 on an account row,
// the first statement column on 本期損益. With no row left Chosen stays -1, which makes typing and
// erasing do nothing.
void WorksheetTask::start_row() {
    for (cycle::Figure& f : figures_) f.clear();
    for (bool& w : wrong_) w = false;
    missed_row_ = false;
    row_started_ = Seconds;
    Chosen = -1;
    for (int c = 0; c < kColumns && Row < SheetRows; ++c)
        if (editable(Row, c)) {
            Chosen = c;
            break;
        }
}

// Keeps the current row near the middle of the visible lines without scrolling past either end.
// With 9 lines and 20 rows, row 10 puts row 6 on top, while row 19 would give 15 and is held at
// 11.
int WorksheetTask::first_visible() const {
    const int room = static_cast<int>(Rows.size());
    return std::clamp(Row - room / 2, 0, std::max(0, SheetRows - room));
}

host::Object& WorksheetTask::cell(std::size_t visible, int column) const {
    return Rows[visible]->child_or_throw("Cell" + std::to_string(column));
}

void WorksheetTask::frame(bool moved) {
    // The focus ring chooses the cell it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    const int top = first_visible();
    // Runs only on a frame where the focus moved. Otherwise a focus resting on one cell would undo
    // the choice made by a tap, by NextCell or by Confirm.
    for (std::size_t v = 0; v < Rows.size() && moved; ++v)
        if (top + static_cast<int>(v) == Row)
            for (int c = 0; c < kColumns; ++c)
                if (focus == &cell(v, c) && editable(Row, c)) Chosen = c;
    show();
}

void WorksheetTask::target_pressed(int visible, int column) {
    if (Finished) return;
    // The target knows only its line on screen, so the scroll offset is added to get the sheet
    // row.
    const int row = first_visible() + visible;
    if (row != Row || !editable(row, column)) return;
    const host::Object* focus = host::focused_object();
    // Enter on the cell the focus ring chose confirms the row.
    if (Chosen == column && focus == &cell(static_cast<std::size_t>(visible), column)) return Confirm();
    Chosen = column;
}

void WorksheetTask::type(const std::string& digits) {
    if (Finished || Chosen < 0) return;
    figures_[Chosen].digits(digits);
    // A mark stands until its own cell is edited; the other wrong cells of the row keep theirs.
    wrong_[Chosen] = false;
}

void WorksheetTask::Backspace() {
    if (!Finished && Chosen >= 0) figures_[Chosen].backspace(), wrong_[Chosen] = false;
}

void WorksheetTask::ClearCell() {
    if (!Finished && Chosen >= 0) figures_[Chosen].clear(), wrong_[Chosen] = false;
}

void WorksheetTask::NextCell() {
    if (Finished) return;
    for (int step = 1; step <= kColumns; ++step) {
        // Adding kColumns keeps the sum from going negative when Chosen is -1. From column 9 the
        // search wraps to 0 and stops at the next editable cell, column 2 on an account row. The
        // last step returns to the starting column, so a lone editable cell stays chosen.
        const int c = (Chosen + step + kColumns) % kColumns;
        if (editable(Row, c)) {
            Chosen = c;
            return;
        }
    }
}

// Settles the three closing rows first, because the chart lookup further down needs the name of a
// real account. After that the column decides the explanation.
std::string cycle::worksheet_reason(const books::Case& c, const books::Cycle& y, int row, int column) {
    const books::WorksheetRow& r = worksheet_row(y, row);
    const Money expected = r[column_at(column)];
    const int accounts = static_cast<int>(y.worksheet.rows.size());
    const std::string value = books::format_money(expected);
    if (row == accounts) return std::string("合計是本欄各科目金額的加總：") + books::column_word(column_at(column)) + " " + value;
    const books::Worksheet& w = y.worksheet;
    const Money net = y.net_income;
    const std::string net_words = net >= 0 ? "本期淨利" : "本期淨損";
    const std::string ab = net >= 0 ? "損益表貸方合計 " + books::format_money(w.totals[Column::IncomeCredit]) + " 大於借方合計 " +
                                          books::format_money(w.totals[Column::IncomeDebit])
                                    : "損益表借方合計 " + books::format_money(w.totals[Column::IncomeDebit]) + " 大於貸方合計 " +
                                          books::format_money(w.totals[Column::IncomeCredit]);
    // The result goes on the smaller side of each pair. With income credits of 80,000 and debits
    // of 65,000, the 15,000 profit is entered as an income statement debit and a balance sheet
    // credit; a loss takes the opposite sides.
    if (row == accounts + 1)
        return ab + "，差額 " + books::format_money(net >= 0 ? net : -net) + " 是" + net_words + "：記在" +
               (net >= 0 ? "損益表借方與資產負債表貸方" : "損益表貸方與資產負債表借方") + "，使兩組借貸平衡";
    if (row == accounts + 2) return "加上本期損益後，損益表與資產負債表各自借貸相等：" + std::string(books::column_word(column_at(column))) + " " + value;
    const books::ChartAccount& a = *c.account(r.account);
    const std::string what = "「" + a.name + "」是" + a.category + (a.contra ? "的抵銷科目" : "");
    switch (column_at(column)) {
    case Column::AdjustDebit:
    case Column::AdjustCredit: {
        const books::Side side = debit_column(column) ? books::Side::Debit : books::Side::Credit;
        std::string lines;
        // Gathers every adjusting posting to this account on this side, with its entry number, so
        // a figure made of several entries can be traced to each one.
        for (const books::Entry& e : y.adjustments)
            for (const books::Posting& p : e.lines)
                if (p.account == a.name && p.side == side)
                    lines += (lines.empty() ? "" : "、") + std::string("第 ") + std::to_string(e.no) + " 筆 " +
                             (side == books::Side::Debit ? "借 " : "貸 ") + books::format_money(p.amount);
        return lines.empty() ? "調整分錄沒有在" + std::string(debit_column(column) ? "借方" : "貸方") + "記「" + a.name + "」，這格空白"
                             : "調整分錄" + lines + "，合計 " + value;
    }
    case Column::AdjustedDebit:
    case Column::AdjustedCredit: {
        // Debit minus credit gives one signed balance, positive for a debit. A trial debit of
        // 5,000 with an adjusting credit of 1,200 leaves a debit of 3,800.
        const Money trial = r[Column::TrialDebit] - r[Column::TrialCredit];
        const Money adjusted = r[Column::AdjustedDebit] - r[Column::AdjustedCredit];
        return "調整後餘額＝試算 " + books::balance_text(trial) + "，加調整借方 " + books::format_money(r[Column::AdjustDebit]) +
               "，減調整貸方 " + books::format_money(r[Column::AdjustCredit]) + "，得 " + books::balance_text(adjusted);
    }
    default: {
        // Income and expense accounts belong in the income statement and all other categories in
        // the balance sheet. A zero cell in the statement the account does not belong to is
        // explained as a blank.
        const bool nominal = a.category == "收入" || a.category == "費用";
        const bool income_column = column < static_cast<int>(Column::BalanceDebit);
        if (nominal != income_column && expected == 0)
            return what + "，調整後餘額列在" + (nominal ? "損益表" : "資產負債表") + "，這格空白";
        return what + "，調整後餘額 " + books::balance_text(r[Column::AdjustedDebit] - r[Column::AdjustedCredit]) + " 轉入" +
               (nominal ? "損益表" : "資產負債表") + "的同一邊";
    }
    }
}

void WorksheetTask::Confirm() {
    if (Finished) return;
    const books::WorksheetRow& r = sheet_row(Row);
    const std::string name = r.account;
    // Every cell judged in this Confirm is recorded with the same time, counted from when the row
    // was opened.
    const double seconds = Seconds - row_started_;
    std::vector<std::string> reasons;
    bool all_right = true;
    for (int c = 0; c < kColumns; ++c) {
        if (!editable(Row, c)) continue;
        const Money expected = r[column_at(c)], given = figures_[c].value();
        const bool right = expected == given;
        // Written for right cells as well, so a mended cell loses its mark on the next Confirm.
        wrong_[c] = !right;
        all_right = all_right && right;
        const std::string why = right ? "" : cycle::worksheet_reason(*case_, *cycle_, Row, c);
        if (!right) reasons.push_back(std::string(books::column_word(column_at(c))) + "：" + why);
        // A cell rightly left blank is not recorded, so the history holds only cells where a
        // figure was expected or given. Confirming a mended row sends its other cells to record
        // again.
        if (expected == 0 && given == 0) continue;
        record(name + "#" + books::column_word(column_at(c)), "工作底稿 " + name + " 的" + books::column_word(column_at(c)),
               cycle::money_or_blank(given), cycle::money_or_blank(expected), "工作底稿", why, right, seconds);
    }
    if (!all_right) {
        missed_row_ = true;
        std::string text;
        // Lists three reasons at most and counts the rest: five wrong cells give three reasons and
        // a note of 2 more.
        for (std::size_t i = 0; i < reasons.size() && i < 3; ++i) text += (i ? "\n× " : "× ") + reasons[i];
        if (reasons.size() > 3) text += "\n（另有 " + std::to_string(reasons.size() - 3) + " 格也要改）";
        Notice->text = text;
        for (int c = 0; c < kColumns; ++c)
            if (wrong_[c]) {
                Chosen = c;
                break;
            }
        return;
    }
    // A row counts as first try only if no Confirm on it has failed; missed_row_ is also restored
    // by resume, so leaving and returning does not wipe a miss.
    FirstTry += missed_row_ ? 0 : 1;
    Notice->text = "✓ 「" + name + "」這一列正確。";
    ++Row;
    // After the last row the task ends without start_row, as there is no further row to open.
    if (Row >= SheetRows) return finish(false);
    start_row();
}

// Row equals the number of rows completed, so a row cut off by the clock is not counted. With 12
// rows done and 9 right at once, the result is 9 and 3.
void WorksheetTask::finish(bool by_time) {
    if (Finished) return;
    Chosen = -1;
    const Money net = cycle_->net_income;
    end(by_time, "工作底稿完成！",
        "完成 " + std::to_string(Row) + " / " + std::to_string(SheetRows) + " 列，一次就正確 " + std::to_string(FirstTry) +
            " 列；用時 " + cycle::clock_text(Seconds) + "\n" + (net >= 0 ? "本期淨利 " : "本期淨損 ") +
            books::format_money(net >= 0 ? net : -net),
        FirstTry, Row - FirstTry,
        std::string(by_time ? "工作底稿時間到" : "工作底稿完成") + "：" + std::to_string(Row) + " 列，一次正確 " +
            std::to_string(FirstTry) + " 列");
}

void WorksheetTask::show() {
    Clock->text = clock_.text();
    // Once the last row is done Row equals SheetRows, and the minimum keeps the count from running
    // past the total.
    Progress->text = "第 " + std::to_string(std::min(Row + 1, SheetRows)) + " / " + std::to_string(SheetRows) + " 列";
    const int top = first_visible();
    for (std::size_t v = 0; v < Rows.size(); ++v) {
        host::Object& line = *Rows[v];
        const int row = top + static_cast<int>(v);
        line.set_active(row < SheetRows);
        if (row >= SheetRows) continue;
        const books::WorksheetRow& r = sheet_row(row);
        const bool current = row == Row && !Finished;
        line.component<host::Image>().colour = current ? CurrentRowFill : BlankFill;
        text_of(line, "Account").text = r.account;
        for (int c = 0; c < kColumns; ++c) {
            host::Object& o = cell(v, c);
            auto& image = o.component<host::Image>();
            auto& text = text_of(o, "Text");
            const bool open = current && editable(row, c);
            // Only open cells of the current row take the pointer.
            image.raycast = open;
            text.colour = TextColour;
            if (open) {
                // A wrong mark outranks the chosen colour, so the chosen cell turns to
                // ChosenColour only once it is edited.
                image.colour = wrong_[c] ? WrongFill : Chosen == c ? ChosenColour : CellColour;
                text.text = (wrong_[c] ? "× " : "") + figures_[c].shown();
            } else if (row < Row || !editable(row, c)) {
                // Rows already done show their figures; the trial balance is given from the start.
                const bool shown = row < Row || (c < 2 && row < static_cast<int>(cycle_->worksheet.rows.size()) + 1);
                image.colour = c < 2 ? GivenFill : BlankFill;
                // Finished rows show the computed worksheet's figures, not the typed text. Later
                // rows show the trial balance columns for the accounts and 合計 only.
                text.text = shown ? cycle::money_or_blank(r[column_at(c)]) : "";
            } else {
                image.colour = BlankFill;
                text.text.clear();
            }
        }
    }
}

void WorksheetTarget::pointer_pressed() { Task->target_pressed(Row, Column); }

namespace {
const host::Registration<WorksheetTask> kWorksheetTask("WorksheetTask", [](auto& c) {
    using C = WorksheetTask;
    C::register_common(c);
    c.field("Rows", &C::Rows).field("GivenFill", &C::GivenFill).field("BlankFill", &C::BlankFill);
    c.field("CurrentRowFill", &C::CurrentRowFill);
    c.field("Row", &C::Row).field("SheetRows", &C::SheetRows).field("Chosen", &C::Chosen);
    c.routine("Confirm", &C::Confirm).routine("NextCell", &C::NextCell);
    cycle::NumberPadKeys<WorksheetTask>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
// Row here is a line on screen, unlike the task's own Row, which is a sheet row.
const host::Registration<WorksheetTarget> kWorksheetTarget("WorksheetTarget", [](auto& c) {
    c.field("Task", &WorksheetTarget::Task).field("Row", &WorksheetTarget::Row).field("Column", &WorksheetTarget::Column);
});
}  // namespace
