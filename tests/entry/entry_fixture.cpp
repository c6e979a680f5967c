/*
 * Plays a journal entry stage for the tests: it finds chips and cells by path, works out the right
 * answer from the pool row of the current question, and drags chips accordingly. The stage chosen
 * by enter() decides which controller's static numbers and which row type the helpers read, so
 * enter() comes before the rest. Answers are looked up afresh on each call, and a new question
 * therefore changes them at once, while labels and verdicts follow when a frame runs.
 */
#include "entry/entry_fixture.h"

#include <algorithm>

#include "host/host.h"
#include "host/registry.h"

namespace test {

// Keeps the address of the stage, so the object passed in must outlive the test's use of it, as
// the two namespace constants do.
void EntryTest::enter(const EntryStage& stage) {
    stage_ = &stage;
    load(stage.scene);
    frames(1);
}

std::string EntryTest::field_path(int line) const {
    return "Canvas/Lines/AnswerField_0" + std::to_string(line);
}

std::string EntryTest::home_path(int line) const {
    // The fourth line's home cell stays outside its row, so the chip's judge runs while the
    // row is hidden.
    if (stage_->lines == 4 && line == 4) return "Canvas/Lines/Parent_Cell04";
    return field_path(line) + "/Parent_Cell0" + std::to_string(line);
}

std::string EntryTest::chip_path(int line) const {
    // Wherever the chip lies now: at home or in a cell.
    const std::string name = "Children_Money0" + std::to_string(line);
    // The search goes by name because a chip's path changes with its parent. Ask for the path
    // again after a move instead of keeping an old one.
    host::Object* chip = const_cast<EntryTest*>(this)->host().find_by_name(name);
    if (!chip) throw std::runtime_error("no chip " + name);
    return chip->path();
}

std::string EntryTest::cell_path(int line, char side) const {
    return field_path(line) + "/" + side + "_Cell0" + std::to_string(line);
}

int EntryTest::question() const {
    return stage_->lines == 2 ? QuestionDataController::f_QuestionNumber
                              : QuestionDataController_002_01::f_QuestionNumber;
}

// The number is not checked against the pool, which lets tests set 999 to get a question without a
// row.
void EntryTest::set_question(int number) {
    // As if the number had been drawn: the next draw must differ from it.
    if (stage_->lines == 2) QuestionDataController::f_QuestionNumber = QuestionDataController::f_getRangeNum = number;
    else QuestionDataController_002_01::f_QuestionNumber = QuestionDataController_002_01::f_getRangeNum = number;
}

namespace {
template <class Stage>
const typename Stage::Row& row_of(int number) {
    // The number is matched with the row's own No, not used as an index into the pool.
    return entry::row_numbered<Stage>(Stage::pool_rows(), number);
}
}  // namespace

// Lines count from 1 and the row's columns from 0, hence line - 1. A fourth line without an
// account can still carry a letter, as in 無,,J, so ask has_line() whether the line exists.
char EntryTest::right_side(int line) const {
    const std::string& side = stage_->lines == 2
                                  ? entry::status_of<entry::TwoLineEntry>(row_of<entry::TwoLineEntry>(question()), line - 1)
                                  : entry::status_of<entry::FourLineEntry>(row_of<entry::FourLineEntry>(question()), line - 1);
    return side.at(0);
}

std::string EntryTest::account(int line) const {
    return stage_->lines == 2 ? entry::item_of<entry::TwoLineEntry>(row_of<entry::TwoLineEntry>(question()), line - 1)
                              : entry::item_of<entry::FourLineEntry>(row_of<entry::FourLineEntry>(question()), line - 1);
}

bool EntryTest::has_line(int line) const { return account(line) != entry::kNoAccount; }

int EntryTest::four_line_question(bool without_fourth) const {
    for (const auto& row : entry::FourLineEntry::pool_rows())
        if ((row.Item_04() == entry::kNoAccount) == without_fourth) return row.No();
    // Records a failure without stopping: the test goes on with question 1 but is already marked
    // failed.
    ADD_FAILURE() << "no four-line question " << (without_fourth ? "without" : "with") << " a fourth line";
    return 1;
}

// 0 means unanswered, 1 right and 2 wrong. It is read through the judges' shared base, so the same
// call works for any line of both stages.
int EntryTest::verdict(int line) {
    return object(chip_path(line)).component<entry::LineVerdict>().BingoIsTrue;
}

host::Component& EntryTest::scorer() {
    host::Component* c = object("Canvas/Entry").find_component(stage_->scorer);
    if (!c) throw std::runtime_error("no " + stage_->scorer + " on Canvas/Entry");
    return *c;
}

int EntryTest::scorer_int(const std::string& field) {
    host::Component& c = scorer();
    const host::Value v = c.class_info().field(field)->write(c);
    // Flags come back as 0 or 1, so tests can read them in the same way as counters.
    return v.is_bool() ? int(v.as_bool()) : static_cast<int>(v.as_int());
}

void EntryTest::drop(int line, char side) { drag(chip_path(line), cell_path(line, side)); }

void EntryTest::answer_right() { answer_with_wrong_lines({}); }

void EntryTest::answer_with_wrong_lines(std::initializer_list<int> wrong_lines) {
    for (int line = 1; line <= stage_->lines; ++line) {
        // A line without an account has its row hidden, so there is nothing to drag; its judge
        // counts the chip as right at home.
        if (!has_line(line)) continue;
        const bool wrong = std::find(wrong_lines.begin(), wrong_lines.end(), line) != wrong_lines.end();
        const char right = right_side(line);
        // A wrong line goes to the other cell of its own row: one that belongs on J is dropped on
        // D.
        drop(line, wrong ? (right == 'J' ? 'D' : 'J') : right);
    }
    // The judges work once per frame, so the last drop shows in the verdicts after this one.
    frames(1);
}

void EntryTest::close_window() {
    click("Canvas/NextQuestion/Panel/NextButton");
    frames(1);
}

}  // namespace test
