// cycle/statements_task.h — 報表: the income statement, the statement of owner's equity and the
// balance sheet, filled figure by figure in the formats the textbooks teach.
//
// StatementsTask prints the chosen case's three statements one after another, as the core
// writes them (books/cycle.h: a trading business's multi-step income statement under the
// periodic system, a service business's plain one; the equity statement from the opening
// capital to the ending one; the balance sheet in report form): the entity, the title and
// the period above, every line's caption given, each figure in its own column (inner,
// middle, outer). The player fills a statement a step at a time, a step ending at a total
// (銷貨淨額; 進貨淨額 and 可供銷售商品總額; 銷貨成本 and 銷貨毛利 …), choosing a figure by a tap
// or by Tab and typing with the number pad or the keyboard's digits. Figures are typed as
// they are written, without a sign: a deduction's parentheses are the form's.
//
// Confirm judges every figure of the step against the core's statement. A wrong figure is
// marked at its cell and its basis given (「銷貨淨額＝銷貨收入 60,000－銷貨退回 3,000＝57,000」,
// 「「租金支出」調整後餘額 借 8,000」); the step stays to be mended. A right step moves on; the
// last step of a statement opens the next one. Every judged figure goes into the history
// (case, 「損益表#銷貨淨額」, given, expected, the basis) and a missed one returns in 錯題重練.
// The last step, or the clock's limit, ends it with the result.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "books/cycle.h"
#include "cycle/cycle_task.h"
#include "cycle/number_pad_keys.h"

class StatementsTask : public cycle::CycleTask, public cycle::NumberPadKeys<StatementsTask> {
    friend class cycle::NumberPadKeys<StatementsTask>;

public:
    static constexpr int kStatements = 3;  // 損益表, 業主權益變動表, 資產負債表
    static constexpr int kFigureColumns = 3;

    host::ComponentRef<host::TextLabel> Entity;
    host::ComponentRef<host::TextLabel> StatementTitle;
    host::ComponentRef<host::TextLabel> Period;
    std::vector<host::ObjectRef> Steps;  // one a statement, each an Image with a child Text
    std::vector<host::ObjectRef> Rows;   // children Label and Cell0..Cell2 (each an Image with a child Text)
    host::Colour BlankFill = palette::kClear;
    host::Colour CurrentFill = palette::kSecondary;
    int Statement = 0;  // 0 損益表, 1 業主權益變動表, 2 資產負債表
    int Step = 0;       // of the statement on show
    int StepCount = 0;  // the statement's steps
    int Chosen = -1;    // the line
    int StepsDone = 0;  // over all three statements
    int StepsInAll = 0;

    void Confirm();
    void Backspace();
    void ClearCell();

    void target_pressed(int visible_row);

    const books::Statement& statement() const { return statement_of(Statement); }
    // The lines of the step on show, first and last.
    std::pair<int, int> step_lines() const { return steps_[static_cast<std::size_t>(Step)]; }
    bool editable(int line) const;
    int first_visible() const;

private:
    std::string task_word() const override { return "statements"; }
    void start() override;
    void frame(bool focus_moved) override;
    void finish(bool by_time) override;
    bool resume(const cycle::Kept& kept) override;
    cycle::Kept snapshot() const override;
    const books::Statement& statement_of(int n) const;
    void type(const std::string& digits);
    void start_statement();
    void start_step();
    void show();
    std::string period() const;
    host::Object& cell(std::size_t visible, int column) const;

    std::vector<std::pair<int, int>> steps_;
    std::vector<cycle::Figure> figures_;  // a line each
    std::vector<bool> wrong_;
    bool missed_step_ = false;
    int step_started_ = 0;
};

class StatementsTarget : public host::Component {
public:
    host::ComponentRef<StatementsTask> Task;
    int Row = 0;  // the visible row
    bool handles_pointer() const override { return true; }
    void pointer_pressed() override;
};
