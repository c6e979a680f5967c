/*
 * Runs the filling in of three statements, one step at a time. start_statement() splits a
 * statement into steps and start_step() opens one; typing changes the chosen figure, and Confirm()
 * judges the whole step, then either stays on it or moves on. Typed figures and wrong marks are
 * held by line of the current statement, and first_visible() maps those lines to the rows on
 * screen. show() redraws from this state, so the other methods change state and leave the drawing
 * to it.
 */
#include "cycle/statements_task.h"

#include <algorithm>

#include "host/clock.h"
#include "host/input.h"
#include "host/logging.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

using books::Money;

namespace {
host::TextLabel& text_of(host::Object& o, const char* child) { return o.child_or_throw(child).component<host::TextLabel>(); }

// The sign is part of the printed form and not of the answer, so Confirm() compares sizes.
Money magnitude(Money m) { return m < 0 ? -m : m; }

// A figure as the form writes it: a deduction in parentheses.
std::string written(Money amount) {
    const std::string digits = books::format_money(magnitude(amount));
    return amount < 0 ? "(" + digits + ")" : digits;
}

// A statement's steps: each runs to a total, and takes in the totals that follow it at once
// (進貨淨額 and 可供銷售商品總額; 銷貨成本 and 銷貨毛利).
std::vector<std::pair<int, int>> steps_of(const books::Statement& s) {
    std::vector<std::pair<int, int>> steps;
    const int n = static_cast<int>(s.lines.size());
    int first = 0;
    for (int i = 0; i < n; ++i) {
        const bool total = s.lines[static_cast<std::size_t>(i)].total;
        const bool next_total = i + 1 < n && s.lines[static_cast<std::size_t>(i + 1)].total;
        // The last line closes a step even when it is no total, so each line falls in exactly one
        // step. An empty statement gives no steps.
        if ((total && !next_total) || i + 1 == n) {
            steps.push_back({first, i});
            first = i + 1;
        }
    }
    return steps;
}

// The order must agree with statement_of(), since show() uses the same index for both.
const char* const kStatementWords[] = {"損益表", "業主權益變動表", "資產負債表"};
}  // namespace

const books::Statement& StatementsTask::statement_of(int n) const {
    return n == 0 ? cycle_->income : n == 1 ? cycle_->equity : cycle_->balance;
}

// The range test comes first on purpose: it keeps a line outside the step from being used as an
// index. Tab, taps, resume() and the choice of the first figure rely on this test.
bool StatementsTask::editable(int line) const {
    if (Finished) return false;
    const auto [first, last] = step_lines();
    return line >= first && line <= last && !statement().lines[static_cast<std::size_t>(line)].heading;
}

void StatementsTask::start() {
    // The steps of all three statements are counted up front, because resume() checks a kept step
    // against this sum and the closing text reports it.
    for (int s = 0; s < kStatements; ++s) StepsInAll += static_cast<int>(steps_of(statement_of(s)).size());
    Title->text = "報表　" + case_->title;
    Entity->text = case_->entity;
    start_statement();
    Notice->text = "表的格式已印好，逐段填金額。\n點格子或按 Tab 選格，用數字鍵輸入；減項的括號不必打，空白表示 0。\n"
                   "這一段填好按「確定」。";
    show();
}

// The steps done over all three statements, and the figures typed into the step on show.
cycle::Kept StatementsTask::snapshot() const {
    cycle::Kept k;
    k.step = StepsDone;
    // Figures from earlier steps of this statement are still held and are kept too. resume()
    // passes over them because their lines are no longer editable.
    for (std::size_t line = 0; line < figures_.size(); ++line)
        if (!figures_[line].empty()) k.cells["l" + std::to_string(line)] = figures_[line].typed();
    if (missed_step_) k.cells["missed"] = "1";
    return k;
}

// Needs start() to have run, since it relies on the step total and on the first statement being
// open. A step at or past the total is refused, which also keeps the walk below from leaving the
// last statement.
bool StatementsTask::resume(const cycle::Kept& kept) {
    if (kept.step < 0 || kept.step >= StepsInAll) return false;
    // The steps before it were right: go past them as a right Confirm does.
    for (StepsDone = 0; StepsDone < kept.step; ++StepsDone)
        if (++Step >= StepCount) ++Statement, start_statement();
    // This must come before the kept values are put back: it clears the missed flag and resets the
    // start time, so running it later would lose both.
    start_step();
    for (std::size_t line = 0; line < figures_.size(); ++line)
        if (editable(static_cast<int>(line))) figures_[line].digits(kept.cell("l" + std::to_string(line)));
    missed_step_ = kept.cell("missed") == "1";
    step_started_ = kept.seconds;
    show();
    return true;
}

// Opens the statement that Statement points to. The steps and the step index must be set before
// start_step(), which reads the current step's lines. Figures and wrong marks get one slot per
// line, headings included, so a line number indexes them directly.
void StatementsTask::start_statement() {
    const books::Statement& s = statement();
    steps_ = steps_of(s);
    StepCount = static_cast<int>(steps_.size());
    Step = 0;
    figures_.assign(s.lines.size(), cycle::Figure{});
    wrong_.assign(s.lines.size(), false);
    StatementTitle->text = s.title;
    Period->text = period();
    start_step();
}

void StatementsTask::start_step() {
    // Clearing the flag here gives each step its own chance to count as right at the first try.
    missed_step_ = false;
    step_started_ = Seconds;
    // Stays -1 when the step has no figure to fill; the typing methods then do nothing.
    Chosen = -1;
    const auto [first, last] = step_lines();
    for (int line = first; line <= last; ++line)
        if (editable(line)) {
            Chosen = line;
            break;
        }
}

std::string StatementsTask::period() const {
    const std::string year = "民國 " + std::to_string(case_->year) + " 年 ";
    const std::string month = std::to_string(case_->month) + " 月 ";
    const std::string last = std::to_string(case_->last_day()) + " 日";
    // The balance sheet is dated at one day, the other two cover the month. For year 110, month 4,
    // it reads 民國 110 年 4 月 30 日, and the others 民國 110 年 4 月 1 日至 4 月 30 日.
    if (Statement == 2) return year + month + last;
    return year + month + "1 日至 " + month + last;
}

int StatementsTask::first_visible() const {
    const int room = static_cast<int>(Rows.size());
    const int lines = static_cast<int>(statement().lines.size());
    const auto [first, last] = step_lines();
    int top = std::clamp(first - 1, 0, std::max(0, lines - room));
    if (last >= top + room) top = last - room + 1;
    if (Chosen >= 0 && Chosen < top) top = Chosen;
    if (Chosen >= top + room) top = Chosen - room + 1;
    return std::max(0, top);
}

host::Object& StatementsTask::cell(std::size_t visible, int column) const {
    return Rows[visible]->child_or_throw("Cell" + std::to_string(column));
}

void StatementsTask::frame(bool moved) {
    // The focus ring chooses the figure it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    // Taken once before the loop, since choosing a line can scroll the view and would change which
    // line a row stands for midway.
    const int top = first_visible();
    for (std::size_t v = 0; v < Rows.size() && moved && !Finished; ++v) {
        const int line = top + static_cast<int>(v);
        if (line >= static_cast<int>(statement().lines.size()) || !editable(line)) continue;
        // Compares addresses: the focused object must be the very cell in which this line's figure
        // is written.
        if (focus == &cell(v, statement().lines[static_cast<std::size_t>(line)].column)) Chosen = line;
    }
    show();
}

void StatementsTask::target_pressed(int visible) {
    if (Finished) return;
    // The row number counts from the top of the view, so it is turned into a line with the same
    // first_visible() that show() draws by.
    const int line = first_visible() + visible;
    if (line >= static_cast<int>(statement().lines.size()) || !editable(line)) return;
    const host::Object* focus = host::focused_object();
    // Enter on the figure the focus ring chose confirms the step.
    if (Chosen == line && focus == &cell(static_cast<std::size_t>(visible), statement().lines[static_cast<std::size_t>(line)].column))
        return Confirm();
    Chosen = line;
}

void StatementsTask::type(const std::string& digits) {
    if (Finished || Chosen < 0) return;
    figures_[static_cast<std::size_t>(Chosen)].digits(digits);
    // The wrong mark goes as soon as the figure changes and can return only when Confirm() judges
    // the step again.
    wrong_[static_cast<std::size_t>(Chosen)] = false;
}

void StatementsTask::Backspace() {
    // The comma keeps both actions under the one test, so nothing is indexed while Chosen is -1.
    if (!Finished && Chosen >= 0) figures_[static_cast<std::size_t>(Chosen)].backspace(), wrong_[static_cast<std::size_t>(Chosen)] = false;
}

void StatementsTask::ClearCell() {
    if (!Finished && Chosen >= 0) figures_[static_cast<std::size_t>(Chosen)].clear(), wrong_[static_cast<std::size_t>(Chosen)] = false;
}

// Judges all figures of the step in one go and does not stop at the first mistake, so each wrong
// cell gets its mark. A wrong step stays open with its figures; a right one moves on to the next
// step, the next statement or the end.
void StatementsTask::Confirm() {
    if (Finished) return;
    const books::Statement& s = statement();
    const auto [first, last] = step_lines();
    const double seconds = Seconds - step_started_;
    std::vector<std::string> reasons;
    int first_wrong = -1;
    for (int line = first; line <= last; ++line) {
        const books::StatementLine& l = s.lines[static_cast<std::size_t>(line)];
        if (l.heading) continue;
        const cycle::Figure& f = figures_[static_cast<std::size_t>(line)];
        // A deduction held as -300 is right when 300 is typed, since the form supplies the
        // parentheses.
        const Money expected = magnitude(l.amount), given = f.value();
        const bool right = given == expected;
        wrong_[static_cast<std::size_t>(line)] = !right;
        if (!right) {
            reasons.push_back(l.label + "：" + l.basis);
            if (first_wrong < 0) first_wrong = line;
        }
        // A zero line left at zero is right but goes unrecorded. A figure typed on such a line is
        // recorded as a miss.
        if (expected == 0 && given == 0) continue;
        record(s.title + "#" + l.label, s.title + " " + l.label, cycle::money_or_blank(given), books::format_money(expected), "報表",
               right ? "" : l.basis, right, seconds);
    }
    if (first_wrong >= 0) {
        // Stays set until the next start_step(), so a later correct try finishes the step without
        // adding to FirstTry.
        missed_step_ = true;
        std::string text;
        // Two reasons at a time: a total's basis is long, and the rest are marked at their cells.
        for (std::size_t i = 0; i < reasons.size() && i < 2; ++i) text += (i ? "\n× " : "× ") + reasons[i];
        // With five wrong figures, two reasons are shown and this line reports the other 3.
        if (reasons.size() > 2) text += "\n（另有 " + std::to_string(reasons.size() - 2) + " 格也要改）";
        Notice->text = text;
        Chosen = first_wrong;
        return;
    }
    FirstTry += missed_step_ ? 0 : 1;
    ++StepsDone;
    Notice->text = "✓ 「" + s.lines[static_cast<std::size_t>(last)].label + "」這一段正確。";
    // Step is raised before the comparison, so it already points to the next step when
    // start_step() runs. Past the last step, the notice is replaced and the same is done with
    // Statement.
    if (++Step < StepCount) return start_step();
    Notice->text = "✓ " + s.title + "完成。";
    if (++Statement < kStatements) return start_statement();
    // Both counters have just run past the end. They are set back to the last statement and step
    // because show() still draws from them after the task is finished.
    Statement = kStatements - 1;
    Step = StepCount - 1;
    finish(false);
}

// Ends the task once; later calls return at the top. The steps done are split into those right at
// the first try and the rest, so 9 steps done with 7 at the first try pass on 7 and 2. A net
// income of zero is worded as 本期淨利.
void StatementsTask::finish(bool by_time) {
    if (Finished) return;
    Chosen = -1;
    const Money net = cycle_->net_income;
    end(by_time, "報表完成！",
        "完成 " + std::to_string(StepsDone) + " / " + std::to_string(StepsInAll) + " 段，一次就正確 " + std::to_string(FirstTry) +
            " 段；用時 " + cycle::clock_text(Seconds) + "\n" + (net >= 0 ? "本期淨利 " : "本期淨損 ") +
            books::format_money(magnitude(net)) + "，資產總額 " + books::format_money(cycle_->balance.figure("資產總額")),
        FirstTry, StepsDone - FirstTry,
        std::string(by_time ? "報表時間到" : "報表完成") + "：" + std::to_string(StepsDone) + " 段，一次正確 " +
            std::to_string(FirstTry) + " 段");
}

void StatementsTask::show() {
    Clock->text = clock_.text();
    Progress->text = "第 " + std::to_string(std::min(Step + 1, StepCount)) + " / " + std::to_string(StepCount) + " 段";
    for (std::size_t i = 0; i < Steps.size() && i < static_cast<std::size_t>(kStatements); ++i) {
        const int n = static_cast<int>(i);
        const bool done = n < Statement || (Finished && n == Statement);
        Steps[i]->component<host::Image>().colour = n == Statement && !Finished ? CurrentFill : BlankFill;
        auto& text = text_of(*Steps[i], "Text");
        text.text = std::string(n == 0 ? "① " : n == 1 ? "② " : "③ ") + kStatementWords[n] + (done ? "　✓" : "");
        text.colour = done ? RightColour : TextColour;
    }
    const books::Statement& s = statement();
    const int lines = static_cast<int>(s.lines.size());
    const auto [first, last] = step_lines();
    const int top = first_visible();
    for (std::size_t v = 0; v < Rows.size(); ++v) {
        host::Object& row = *Rows[v];
        const int line = top + static_cast<int>(v);
        // Rows beyond the statement's last line are hidden, and the loop must skip them before it
        // reads a line.
        row.set_active(line < lines);
        if (line >= lines) continue;
        const books::StatementLine& l = s.lines[static_cast<std::size_t>(line)];
        const bool current = line >= first && line <= last && !Finished;
        // Lines above the step show the statement's own figures. Once the task is finished this
        // holds for the whole statement, including lines that were not filled in.
        const bool done = line < first || Finished;
        row.component<host::Image>().colour = current ? CurrentFill : BlankFill;
        // The caption stands in from the outer column as its figure does: 本期進貨 under 進貨淨額.
        // On the balance sheet everything stands one step in under its part, whose heading
        // (資產, 負債, 業主權益) and grand total stand flush.
        const bool part = l.label == "資產" || l.label == "負債" || l.label == "業主權益" || l.label == "資產總額" ||
                          l.label == "負債總額" || l.label == "負債及業主權益總額";
        // A figure in the inner column 0 is indented by 2, one in the outer column 2 by none. On
        // the balance sheet a line that is not one of the flush captions gets one more, so column
        // 0 gives 3.
        const int indent = (l.heading ? 0 : 2 - l.column) + (Statement == 2 && !part ? 1 : 0);
        std::string caption;
        for (int k = 0; k < indent; ++k) caption += "　";
        auto& label = text_of(row, "Label");
        label.text = caption + l.label;
        label.colour = TextColour;
        for (int c = 0; c < kFigureColumns; ++c) {
            host::Object& o = cell(v, c);
            auto& image = o.component<host::Image>();
            auto& text = text_of(o, "Text");
            const bool here = !l.heading && l.column == c;
            const bool open = here && current;
            // A cell takes the pointer only while its figure can be filled in. Rows are reused as
            // the view scrolls, so this is set anew for each cell on every redraw.
            image.raycast = open;
            text.colour = TextColour;
            if (open) {
                const std::size_t at = static_cast<std::size_t>(line);
                // The wrong colour wins over the chosen one, so the first wrong figure, which
                // Confirm() also chooses, still shows as wrong.
                image.colour = wrong_[at] ? WrongFill : Chosen == line ? ChosenColour : CellColour;
                const std::string typed = figures_[at].shown();
                // The parentheses appear once something has been typed, so an empty deduction does
                // not show an empty pair.
                text.text = (wrong_[at] ? "× " : "") + (l.amount < 0 && !typed.empty() ? "(" + typed + ")" : typed);
            } else {
                image.colour = BlankFill;
                text.text = here && done ? written(l.amount) : "";
            }
        }
    }
}

// Row is the place on screen, not the line of the statement; the task works out the line itself.
void StatementsTarget::pointer_pressed() { Task->target_pressed(Row); }

namespace {
// Ties the members to names given as strings. Renaming a member in the class does not change its
// string here, so whatever refers to the string keeps working.
const host::Registration<StatementsTask> kStatementsTask("StatementsTask", [](auto& c) {
    using C = StatementsTask;
    C::register_common(c);
    c.field("Entity", &C::Entity).field("StatementTitle", &C::StatementTitle).field("Period", &C::Period);
    c.field("Steps", &C::Steps).field("Rows", &C::Rows);
    c.field("BlankFill", &C::BlankFill).field("CurrentFill", &C::CurrentFill);
    c.field("Statement", &C::Statement).field("Step", &C::Step).field("StepCount", &C::StepCount);
    c.field("Chosen", &C::Chosen).field("StepsDone", &C::StepsDone).field("StepsInAll", &C::StepsInAll);
    c.routine("Confirm", &C::Confirm);
    cycle::NumberPadKeys<StatementsTask>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
const host::Registration<StatementsTarget> kStatementsTarget("StatementsTarget", [](auto& c) {
    c.field("Task", &StatementsTarget::Task).field("Row", &StatementsTarget::Row);
});
}  // namespace
