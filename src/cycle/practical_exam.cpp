/*
 * Runs a multi-sheet paper that is marked only when handed in. start() builds the items and
 * resume() lays a kept paper's figures over them; typing then changes figures_ at the chosen cell,
 * given by Item, Row and Column. Each frame() takes over a moved focus and redraws everything
 * through show(), so the other methods only change state. finish() is the single way to marks: it
 * fills marks_ and missed_, records the answers and score, and sets HandedIn, which stops typing
 * and switches show() to the expected figures. Review() and step_review() then walk missed_.
 * items_, figures_ and marks_ share one index per item.
 */
#include "cycle/practical_exam.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "exam/exam_paper.h"
#include "host/assets.h"
#include "host/failure.h"
#include "host/input.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/resources.h"
#include "host/save.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/settings.h"

namespace practical = cycle::practical;
using books::Money;

namespace cycle {

int practical_minutes() {
    // Kept as the choice's place in the list, so that a save that never chose reads 120.
    const int at = host::settings().get_int("cycle.practical_clock");
    // A stored place outside the list falls back to place 0, so a damaged or outdated setting
    // still gives 120 minutes and never indexes past the array.
    const int n = static_cast<int>(std::size(kPracticalChoices));
    return kPracticalChoices[at >= 0 && at < n ? at : 0];
}

// Stores the place and not the minutes: 180 is saved as 2. Minutes that are not among the choices
// match nothing and leave the setting as it was.
void set_practical_minutes(int minutes) {
    const int n = static_cast<int>(std::size(kPracticalChoices));
    for (int at = 0; at < n; ++at)
        if (kPracticalChoices[at] == minutes) host::settings().set_int("cycle.practical_clock", at);
}

}  // namespace cycle

namespace {

// The scores are the player's progress: 重設進度 clears them.
[[maybe_unused]] const bool kScoresAreProgress = host::SaveSchema::game().add_progress_keys("practical.*");

host::TextLabel& text_of(host::Object& o, const char* child) { return o.child_or_throw(child).component<host::TextLabel>(); }

// Reads the weights of the items from the plan resource. A read or parse failure does not stop the
// exam: it is logged, the player is told, and a plan with equal points for every sheet kind takes
// its place.
std::vector<practical::PlanItem> read_plan() {
    const auto& resources = host::resources();
    try {
        return practical::read_plan(resources.read("ExcelData/PracticalPlan", ".csv"), "ExcelData/PracticalPlan.csv");
    } catch (const host::Failure& f) {
        host::log_line(std::string("術科模擬的配分表無法讀取：") + f.what());
        host::notify_player("術科模擬的配分表無法讀取，這次每一項的配分相同");
        std::vector<practical::PlanItem> plan;
        const auto& kinds = practical::sheet_kinds();
        // Whole-number division drops the remainder: seven kinds would get 14 points each, 98 in
        // all. That does no harm to the pass mark, because start() sums FullScore from the items
        // and does not assume 100.
        const int each = 100 / static_cast<int>(kinds.size());
        for (const practical::SheetKind& k : kinds) plan.push_back({k.item, k.title, each});
        return plan;
    }
}

std::string points_text(int hundredths) { return exam::score_text(hundredths); }

}  // namespace

// --- the paper ---------------------------------------------------------------------------

void PracticalExam::start() {
    // Everything below is sized from items_, so it has to be built first. Each item then gets its
    // own empty map of figures at the same index.
    items_ = practical::make_items(read_plan(), *case_, *cycle_);
    Items = static_cast<int>(items_.size());
    figures_.assign(items_.size(), {});
    Limit = cycle::practical_minutes();
    FullScore = 0;
    // Plan points are whole and scores are hundredths: 20 points add 2000 to FullScore, which
    // keeps it in the same unit as Score.
    for (const practical::Item& i : items_) FullScore += i.plan.points * 100;
    Title->text = "術科模擬　" + case_->title;
    // Tabs beyond the number of items are hidden, so a plan with fewer items leaves no dead tabs.
    for (std::size_t i = 0; i < Tabs.size(); ++i) Tabs[i]->set_active(i < items_.size());
    open_item(0);
    Notice->text = "各項可以隨時切換，數字鍵輸入，Enter 到下一格；交卷後才計分。";
}

// Gives the setting as it stands now, while Limit holds the minutes the paper on the desk was
// started or resumed with.
int PracticalExam::limit_minutes() const { return cycle::practical_minutes(); }

// Each typed figure is kept under the name item.row.column, counted from 0: the figure in item 2,
// row 5, column 3 goes under 2.5.3. Empty figures are left out, since Backspace, ClearCell and
// type() can leave an empty entry in the map. The limit goes in beside them, so a later change of
// the setting does not alter a paper already begun.
cycle::Kept PracticalExam::snapshot() const {
    cycle::Kept k;
    k.step = Item;
    k.cells["limit"] = std::to_string(Limit);
    for (std::size_t i = 0; i < figures_.size(); ++i)
        for (const auto& [at, f] : figures_[i])
            if (!f.empty()) k.cells[std::to_string(i) + "." + std::to_string(at.first) + "." + std::to_string(at.second)] = f.typed();
    return k;
}

// Puts a kept paper back onto items already laid out, so items_ and figures_ must be filled before
// this runs. The step, the limit and every cell name are checked against the present sheets, and
// the first one that does not fit gives false: a figure must never land on a cell that asks for
// nothing.
bool PracticalExam::resume(const cycle::Kept& kept) {
    if (kept.step < 0 || kept.step >= Items) return false;
    const int limit = std::atoi(kept.cell("limit").c_str());
    if (std::find(std::begin(cycle::kPracticalChoices), std::end(cycle::kPracticalChoices), limit) == std::end(cycle::kPracticalChoices))
        return false;
    for (const auto& [name, value] : kept.cells) {
        if (name == "limit") continue;
        int item = -1, row = -1, column = -1;
        char dot1 = 0, dot2 = 0;
        // All five parts must be read and both separators must be dots. The starting values of -1
        // and the range checks that follow keep a malformed name from being used as an index.
        if (std::sscanf(name.c_str(), "%d%c%d%c%d", &item, &dot1, &row, &dot2, &column) != 5 || dot1 != '.' || dot2 != '.') return false;
        if (item < 0 || item >= Items || row < 0 || row >= static_cast<int>(items_[static_cast<std::size_t>(item)].sheet.rows.size()) ||
            !answer_at(item, row, column))
            return false;
        figures_[static_cast<std::size_t>(item)][{row, column}].digits(value);
    }
    // The kept limit replaces the one start() took from the setting. The clock is started on it
    // first and then given the seconds already used. open_item() chooses the item's first answer
    // cell, because only the item on show is kept, not the cell.
    Limit = limit;
    clock_.start(Limit);
    clock_.resume(kept.seconds);
    open_item(kept.step);
    host::log_line("術科模擬繼續作答：" + clock_.text());
    return true;
}

// Bounds are checked here, so callers may pass any item, row or column, including Column when it
// is -1. A balance answer owns two neighbouring columns: with its column at 4, both 4 and 5 return
// the same answer. The pointer goes into items_, and the marks are later matched by that address.
const practical::Answer* PracticalExam::answer_at(int item, int row, int column) const {
    if (item < 0 || item >= Items) return nullptr;
    const practical::Sheet& s = items_[static_cast<std::size_t>(item)].sheet;
    if (row < 0 || row >= static_cast<int>(s.rows.size())) return nullptr;
    for (const practical::Answer& a : s.rows[static_cast<std::size_t>(row)].answers)
        if (a.column == column || (a.balance && a.column + 1 == column)) return &a;
    return nullptr;
}

// Looks the figure up without creating an entry. A cell never typed in gives 0, so this cannot
// tell a blank from a zero; typed_of() is the one that keeps blanks apart.
Money PracticalExam::typed(int item, int row, int column) const {
    const auto& f = figures_[static_cast<std::size_t>(item)];
    const auto it = f.find({row, column});
    return it == f.end() ? 0 : it->second.value();
}

// Collects what the marking needs for one item. Empty figures are omitted rather than passed as 0,
// which is how a blank can be told from a given figure.
practical::Typed PracticalExam::typed_of(int item) const {
    practical::Typed t;
    for (const auto& [at, f] : figures_[static_cast<std::size_t>(item)])
        if (!f.empty()) t[at] = f.value();
    return t;
}

// --- moving about ------------------------------------------------------------------------

void PracticalExam::open_item(int item) {
    if (Items == 0) return;
    // Clamping lets NextItem and PreviousItem step without checks. At the last item NextItem opens
    // the same item again, which moves the choice back to its first answer cell.
    Item = std::clamp(item, 0, Items - 1);
    Row = 0;
    Column = -1;
    // The first figure asked: a statement's first rows are captions.
    const int rows = static_cast<int>(sheet().rows.size());
    // Stops at the first row with an answer, as choose_first_cell() then sets Column to 0 or more.
    // If no row asks anything, Row stays 0 and Column -1, and the typing methods do nothing.
    for (int r = 0; r < rows && Column < 0; ++r)
        if (!sheet().rows[static_cast<std::size_t>(r)].answers.empty()) Row = r, choose_first_cell();
}

void PracticalExam::choose_first_cell() {
    Column = -1;
    for (int c = 0; c < kColumns && Column < 0; ++c)
        if (answer_at(Item, Row, c)) Column = c;
}

// Up and Down pass over the rows that ask nothing (a statement's captions).
void PracticalExam::step_row(int by) {
    // Tries rows in the direction of by until one has answers. With answers in rows 3 and 6 and
    // captions in 4 and 5, stepping down from 3 lands on 6.
    const int rows = static_cast<int>(sheet().rows.size());
    int row = Row + by;
    while (row >= 0 && row < rows && sheet().rows[static_cast<std::size_t>(row)].answers.empty()) row += by;
    // Running off either end leaves Row and Column untouched, so the choice never rests on a
    // caption or outside the sheet.
    if (row < 0 || row >= rows) return;
    // The column is kept when the new row asks for a figure there, so Up and Down stay in one
    // column; otherwise the row's first answer cell is chosen.
    const int column = Column;
    Row = row;
    if (!answer_at(Item, Row, column)) choose_first_cell();
}

void PracticalExam::NextCell() {
    const int rows = static_cast<int>(sheet().rows.size());
    // Treats the sheet as one run of cells, kColumns to a row. From row 2, column 9 the search
    // starts at 30, which is row 3, column 0. With Column at -1 it starts at the current row's
    // first column. After the last answer cell nothing changes; it does not go on to the next
    // item.
    for (int at = Row * kColumns + Column + 1; at < rows * kColumns; ++at)
        if (answer_at(Item, at / kColumns, at % kColumns)) {
            Row = at / kColumns, Column = at % kColumns;
            return;
        }
}

// An index past the items is ignored here, where open_item() alone would clamp it to the last one.
void PracticalExam::tab_pressed(int index) {
    if (index < Items) open_item(index);
}

int PracticalExam::first_visible() const {
    const int room = static_cast<int>(Rows.size()), rows = static_cast<int>(sheet().rows.size());
    // Keeps the chosen row near the middle of the rows on screen. With 10 visible rows of 30, row
    // 12 puts row 7 at the top and row 28 stops at 20, the last full page. The inner max keeps the
    // upper bound from going negative when the sheet is shorter than the screen.
    return std::clamp(Row - room / 2, 0, std::max(0, rows - room));
}

host::Object& PracticalExam::cell(std::size_t visible, int column) const {
    return Rows[visible]->child_or_throw("Cell" + std::to_string(column));
}

void PracticalExam::cell_pressed(int visible, int column) {
    // The target knows only its place on screen, so the sheet row is worked out from the scroll
    // position. This must come before Row is assigned, because first_visible() depends on Row.
    const int row = first_visible() + visible;
    if (!answer_at(Item, row, column)) return;
    // Enter on the cell the focus ring chose moves on to the next one.
    if (!HandedIn && row == Row && column == Column && host::focused_object() == &cell(static_cast<std::size_t>(visible), column))
        return NextCell();
    // Also reached once the paper is handed in: choosing a cell then shows its mark and reason in
    // the context line.
    Row = row, Column = column;
}

void PracticalExam::frame(bool moved) {
    // The focus ring chooses the cell it moves onto (Tab); a tap chooses as well.
    const host::Object* focus = host::focused_object();
    // Taken once before the loop, since assigning Row inside it would shift first_visible() for
    // the cells still to be compared. The loop runs only when the focus has moved; otherwise a
    // focus left on an old cell would undo each move made by NextCell or the arrows.
    const int top = first_visible();
    for (std::size_t v = 0; moved && v < Rows.size(); ++v)
        for (int c = 0; c < kColumns; ++c)
            if (focus == &cell(v, c) && answer_at(Item, top + static_cast<int>(v), c)) Row = top + static_cast<int>(v), Column = c;
    show();
}

// --- typing ------------------------------------------------------------------------------

void PracticalExam::type(const std::string& digits) {
    // Column is -1 when the sheet has no answer cell, and again after the hand-in, so no figure is
    // created at a cell that does not exist.
    if (HandedIn || Column < 0) return;
    figures_[static_cast<std::size_t>(Item)][{Row, Column}].digits(digits);
}

void PracticalExam::Backspace() {
    if (!HandedIn && Column >= 0) figures_[static_cast<std::size_t>(Item)][{Row, Column}].backspace();
}

void PracticalExam::ClearCell() {
    if (!HandedIn && Column >= 0) figures_[static_cast<std::size_t>(Item)][{Row, Column}].clear();
}

// --- handing in --------------------------------------------------------------------------

void PracticalExam::HandIn() {
    // Only asks; nothing is recorded until ConfirmHandIn. The marking is run here just to count
    // blanks and its result is dropped. A blank counts only where the expected figure is not 0,
    // because leaving a zero cell empty is not an omission.
    if (HandedIn) return;
    int blank = 0;
    for (int i = 0; i < Items; ++i)
        for (const practical::AnswerMark& m : practical::mark(items_[static_cast<std::size_t>(i)], typed_of(i)).answers)
            blank += m.blank && m.answer->expected != 0 ? 1 : 0;
    ConfirmText->text = (blank > 0 ? "還有 " + std::to_string(blank) + " 格該填而沒有填。" : std::string("每一格都填了。")) +
                        "交卷後就不能再改。";
    ConfirmWindow->set_active(true);
}

void PracticalExam::CancelHandIn() { ConfirmWindow->set_active(false); }

void PracticalExam::ConfirmHandIn() {
    ConfirmWindow->set_active(false);
    finish(false);
}

void PracticalExam::finish(bool by_time) {
    // Both the player's confirmation and the clock end up here. The guard makes the second one do
    // nothing, so a paper cannot be recorded or scored twice.
    if (HandedIn || Finished) return;
    HandedIn = true;
    // The clock can run out while the question is still open, so the window is closed here as
    // well.
    ConfirmWindow->set_active(false);
    host::Save& save = host::settings();
    // Holds the save in one batch until the method returns, so the history, the scores and the end
    // of the task are written together.
    const host::Save::Batch one_transaction(save);
    marks_.clear();
    missed_.clear();
    Score = 0;
    int right = 0, wrong = 0;
    std::string breakdown;
    for (int i = 0; i < Items; ++i) {
        const practical::Item& item = items_[static_cast<std::size_t>(i)];
        marks_.push_back(practical::mark(item, typed_of(i)));
        const practical::ItemMarks& m = marks_.back();
        Score += m.hundredths;
        right += m.right;
        wrong += m.counted - m.right;
        // Items are parted by a wide space, with a line break before every third one: items 0 to 2
        // stand on the first line, 3 to 5 on the second.
        breakdown += std::string(i == 0 ? "" : i % 3 == 0 ? "\n" : "　") + item.plan.title + " " + points_text(m.hundredths) + "/" +
                     std::to_string(item.plan.points);
        for (std::size_t a = 0; a < m.answers.size(); ++a) {
            const practical::AnswerMark& am = m.answers[a];
            // Answers that do not count leave no history and never enter missed_. Of those that
            // count, a blank that is right is recorded as right and not as unanswered.
            if (!am.counted) continue;
            const bool unanswered = am.blank;
            cycle::record_cell({CaseId, item.sheet.task, am.answer->cell, am.answer->question, am.given, am.expected, item.plan.title,
                                am.right ? "" : am.answer->reason, am.right, 0, unanswered && !am.right});
            // Keeps indexes into marks_, pushed in item and answer order, which is the order the
            // review follows.
            if (!am.right) missed_.push_back({i, static_cast<int>(a)});
        }
    }
    // Six tenths of the full score, compared in whole numbers to avoid rounding: with FullScore at
    // 10000, a Score of 6000 gives 60000 on both sides and passes, and 5999 does not.
    const bool passed = Score * 10 >= FullScore * 6;
    save.set_int("practical.last", Score);
    // practical.taken must be read before it is set below. On the first paper the score becomes
    // the best whatever it is, even 0; after that only a higher one replaces it.
    if (save.get_int("practical.taken") != 1 || Score > save.get_int("practical.best")) save.set_int("practical.best", Score);
    save.set_int("practical.taken", 1);
    const std::string score = points_text(Score) + " 分（滿分 " + points_text(FullScore) + "）";
    end(by_time, "已交卷",
        std::string(by_time ? "時間到，已自動交卷。" : "") + "得分 " + score + (passed ? "　✓ 及格" : "　× 未達六成") + "\n" + breakdown,
        right, wrong, std::string(by_time ? "術科模擬時間到，自動交卷" : "術科模擬交卷") + "：得分 " + points_text(Score) + " 分", passed);
    ResultTitle->colour = passed ? RightColour : WrongColour;
    // No cell is chosen behind the result, until Review() or a press chooses one.
    Column = -1;
}

void PracticalExam::Review() {
    if (!HandedIn) return;
    ResultWindow->set_active(false);
    // Must be set before step_review(), which does nothing unless reviewing. With no missed
    // answers the first item is opened instead, and the player can still look through the sheets.
    Reviewing = true;
    Notice->text = "格子裡是正確的數字：綠底答對，紅底答錯或沒填；點一格看你填的和原因，◀ ▶ 逐格訂正。";
    reviewing_ = 0;
    if (missed_.empty()) {
        open_item(0);
        return;
    }
    step_review(0);
}

void PracticalExam::step_review(int by) {
    if (!Reviewing || missed_.empty()) return;
    // Steps past either end stay on the first or last missed answer. An empty list has already
    // returned, so the upper bound is at least 0.
    reviewing_ = std::clamp(reviewing_ + by, 0, static_cast<int>(missed_.size()) - 1);
    const Missed& m = missed_[static_cast<std::size_t>(reviewing_)];
    const practical::AnswerMark& am = marks_[static_cast<std::size_t>(m.item)].answers[static_cast<std::size_t>(m.answer)];
    // Set directly rather than through open_item(), which would move to the item's first answer
    // cell. For a balance answer the first of its two columns is chosen.
    Item = m.item;
    Row = am.row;
    Column = am.answer->column;
}

// --- showing -----------------------------------------------------------------------------

void PracticalExam::show_context() {
    if (Items == 0) return;
    const practical::Sheet& s = sheet();
    if (Row >= static_cast<int>(s.rows.size())) {
        Context->text = "這一項沒有要填的格子。";
        return;
    }
    const practical::Row& row = s.rows[static_cast<std::size_t>(Row)];
    const practical::Answer* a = answer_at(Item, Row, Column);
    // While the paper is open, an account code cell also lists the matching accounts, narrowed by
    // what is typed so far. Other cells show just the row's context, so nothing hints at whether a
    // figure is right.
    if (!HandedIn && a && a->code) {
        Context->text = row.context + "\n" + chart_hint(typed(Item, Row, Column));
        return;
    }
    if (!HandedIn || !a) {
        Context->text = row.context;
        return;
    }
    const practical::ItemMarks& m = marks_[static_cast<std::size_t>(Item)];
    // The mark is found by the address of its answer, so items_ must not be rebuilt or copied
    // between marking and showing. Every answer on the sheet, counted or not, needs a mark, as the
    // result is used without a check for the end.
    const auto it = std::find_if(m.answers.begin(), m.answers.end(), [&](const practical::AnswerMark& x) { return x.answer == a; });
    const practical::AnswerMark& am = *it;
    const std::string expected = am.expected.empty() ? "空白" : am.expected;
    if (am.right) {
        Context->text = row.context + "\n✓ 正確：" + expected;
        return;
    }
    Context->text = row.context + "\n" + (am.blank ? std::string("× 沒有填") : "× 你填 " + am.given) + "，正確是 " + expected + "：" +
                    a->reason;
}

// A journal row's account, after its date: the one its typed code names, or once handed in the
// core's own.
std::string PracticalExam::written_account(int row) const {
    const practical::Sheet& s = sheet();
    for (const practical::Answer& a : s.rows[static_cast<std::size_t>(row)].answers) {
        if (!a.code) continue;
        // A code that names no account gives an empty name, and the label then shows nothing after
        // the date.
        const std::string name = s.account_of(HandedIn ? a.expected : typed(Item, row, a.column));
        return name.empty() ? "" : "　" + name;
    }
    return "";
}

// The chart, as a picker that narrows with each digit of the code typed: first the leading
// digits and their category, then the accounts whose codes begin with what was typed.
std::string PracticalExam::chart_hint(Money typed_code) const {
    const practical::Sheet& s = sheet();
    // A value of 0 means no code is typed yet. Codes are compared as text from the left: if the
    // chart held 1111 and 1141, typing 11 would list both and 114 only the second.
    const std::string prefix = typed_code == 0 ? "" : std::to_string(typed_code);
    std::string hint;
    if (prefix.empty()) {
        std::string firsts;
        for (const auto& [code, name] : s.accounts) {
            const std::string digit = std::to_string(code).substr(0, 1);
            // Each leading digit is listed once, with the category of the first account found
            // under it. An account the case does not know leaves the category blank.
            if (firsts.find(digit) != std::string::npos) continue;
            firsts += digit;
            const books::ChartAccount* a = case_->account(name);
            hint += std::string(hint.empty() ? "" : "　") + digit + " 開頭：" + (a ? a->category : "");
        }
        return "科目代號：" + hint + "（輸入代號，這裡列出相符的科目）";
    }
    for (const auto& [code, name] : s.accounts) {
        const std::string text = std::to_string(code);
        if (text.starts_with(prefix)) hint += std::string(hint.empty() ? "" : "　") + text + " " + name;
    }
    return hint.empty() ? "科目表沒有以 " + prefix + " 開頭的代號" : hint;
}

void PracticalExam::show() {
    Clock->text = clock_.text();
    if (Items == 0) return;
    int filled = 0;
    // Counts only figures with something in them, as a cleared cell may still have its entry in
    // the map.
    for (const auto& f : figures_)
        for (const auto& [at, figure] : f) filled += figure.empty() ? 0 : 1;
    Progress->text = HandedIn ? "得分 " + points_text(Score) : "已填 " + std::to_string(filled) + " 格";
    for (int i = 0; i < Items && i < static_cast<int>(Tabs.size()); ++i) {
        const practical::Item& item = items_[static_cast<std::size_t>(i)];
        const bool open = i == Item;
        Tabs[static_cast<std::size_t>(i)]->component<host::Image>().colour = open ? OpenTabColour : TabColour;
        auto& text = text_of(*Tabs[static_cast<std::size_t>(i)], "Text");
        // The number beside the title changes its meaning at the hand-in: first the points the
        // item is worth, then the points it earned.
        text.text = item.plan.title + " " +
                    (HandedIn ? points_text(marks_[static_cast<std::size_t>(i)].hundredths) : std::to_string(item.plan.points) + " 分");
        text.colour = open ? CellColour : TextColour;
    }
    const practical::Sheet& s = sheet();
    for (std::size_t k = 0; k < Heads.size(); ++k) Heads[k]->text = k < s.columns.size() ? s.columns[k] : "";
    const int top = first_visible(), rows = static_cast<int>(s.rows.size());
    const practical::ItemMarks* marks = HandedIn ? &marks_[static_cast<std::size_t>(Item)] : nullptr;
    for (std::size_t v = 0; v < Rows.size(); ++v) {
        host::Object& line = *Rows[v];
        const int row = top + static_cast<int>(v);
        line.set_active(row < rows);
        // Screen rows past the end of a short sheet are hidden and skipped, which also keeps the
        // row index below inside the sheet.
        if (row >= rows) continue;
        const practical::Row& r = s.rows[static_cast<std::size_t>(row)];
        line.component<host::Image>().colour = row == Row ? CurrentRowFill : BlankFill;
        text_of(line, "Label").text = r.label + written_account(row);
        for (int c = 0; c < kColumns; ++c) {
            host::Object& o = cell(v, c);
            o.set_active(c < static_cast<int>(s.columns.size()));
            if (c >= static_cast<int>(s.columns.size()) || c >= static_cast<int>(r.given.size())) continue;
            auto& image = o.component<host::Image>();
            auto& text = text_of(o, "Text");
            const practical::Answer* a = answer_at(Item, row, c);
            // Only cells that ask for a figure take the pointer; given figures and blanks let it
            // pass.
            image.raycast = a != nullptr;
            text.colour = TextColour;
            if (!a) {
                const std::string& given = r.given[static_cast<std::size_t>(c)];
                image.colour = given.empty() ? BlankFill : GivenFill;
                text.text = given;
                continue;
            }
            const bool chosen = row == Row && c == Column;
            // Account codes are written as plain digits, with 0 as blank; amounts go through the
            // money format.
            auto figure = [&](Money m) { return a->code ? (m == 0 ? std::string() : std::to_string(m)) : cycle::money_or_blank(m); };
            if (!marks) {
                image.colour = chosen ? ChosenColour : CellColour;
                text.text = figure(typed(Item, row, c));
                continue;
            }
            // Handed in, the sheet shows the core's figures, each answer on the fill of its mark; the
            // chosen cell's line below says ✓ or × in words as well.
            const auto it = std::find_if(marks->answers.begin(), marks->answers.end(),
                                         [&](const practical::AnswerMark& m) { return m.answer == a; });
            // A balance answer is one signed figure shown in two columns, positive in the first
            // and negative in the second. An expected -500 shows 0 in the first, which is
            // formatted as zero, and 500 in the second; +500 does the reverse.
            const Money expected = !a->balance ? a->expected
                                   : c == a->column ? std::max<Money>(a->expected, 0)
                                                    : std::max<Money>(-a->expected, 0);
            const bool missed = it->counted && !it->right;
            // The chosen cell's colour wins over its mark. A cell that does not count keeps the
            // plain cell colour, neither right nor wrong.
            image.colour = chosen ? ChosenColour : missed ? WrongFill : it->counted ? RightFill : CellColour;
            text.text = figure(expected);
        }
    }
    Pad->set_active(!HandedIn);
    ReviewBar->set_active(Reviewing);
    ReviewPosition->text = missed_.empty() ? "全部正確，沒有要訂正的格子" :
                           "訂正 " + std::to_string(reviewing_ + 1) + " / " + std::to_string(missed_.size());
    show_context();
}

// Index means the tab for the kind "tab" and the visible row for any other kind; Column matters
// only for the latter.
void PracticalTarget::pointer_pressed() {
    if (Kind == "tab") return Exam->tab_pressed(Index);
    Exam->cell_pressed(Index, Column);
}

namespace {
// Pairs each name with its member by hand, so a new field or routine needs a line here to be
// reachable by name. The shared members come from register_common() and the digit keys from
// register_keys(), while Backspace and ClearCell are listed separately.
const host::Registration<PracticalExam> kPracticalExam("PracticalExam", [](auto& c) {
    using C = PracticalExam;
    C::register_common(c);
    c.field("Tabs", &C::Tabs).field("Heads", &C::Heads).field("Rows", &C::Rows).field("Context", &C::Context);
    c.field("Pad", &C::Pad).field("ReviewBar", &C::ReviewBar).field("ReviewPosition", &C::ReviewPosition);
    c.field("ConfirmWindow", &C::ConfirmWindow).field("ConfirmText", &C::ConfirmText);
    c.field("RightFill", &C::RightFill).field("GivenFill", &C::GivenFill).field("BlankFill", &C::BlankFill).field("CurrentRowFill", &C::CurrentRowFill);
    c.field("TabColour", &C::TabColour).field("OpenTabColour", &C::OpenTabColour);
    c.field("Item", &C::Item).field("Items", &C::Items).field("Row", &C::Row).field("Column", &C::Column);
    c.field("Limit", &C::Limit).field("HandedIn", &C::HandedIn).field("Reviewing", &C::Reviewing);
    c.field("Score", &C::Score).field("FullScore", &C::FullScore);
    c.routine("NextCell", &C::NextCell).routine("NextRow", &C::NextRow).routine("PreviousRow", &C::PreviousRow);
    c.routine("NextItem", &C::NextItem).routine("PreviousItem", &C::PreviousItem);
    c.routine("HandIn", &C::HandIn).routine("ConfirmHandIn", &C::ConfirmHandIn).routine("CancelHandIn", &C::CancelHandIn);
    c.routine("Review", &C::Review).routine("ReviewNext", &C::ReviewNext).routine("ReviewPrevious", &C::ReviewPrevious);
    cycle::NumberPadKeys<PracticalExam>::register_keys(c);
    c.routine("Backspace", &C::Backspace).routine("ClearCell", &C::ClearCell);
});
const host::Registration<PracticalTarget> kPracticalTarget("PracticalTarget", [](auto& c) {
    c.field("Exam", &PracticalTarget::Exam).field("Kind", &PracticalTarget::Kind).field("Index", &PracticalTarget::Index);
    c.field("Column", &PracticalTarget::Column);
});
}  // namespace
