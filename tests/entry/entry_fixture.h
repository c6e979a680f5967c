// tests/entry/entry_fixture.h — playing the journal entry stages by dragging their chips.
//
// EntryTest loads S2_Stage3_1 (two lines) or S2_Stage3_2 (four lines) and knows the paths of
// every line's chip, home cell and cells, as the scene generator lays them out. The right side
// of a line comes from the row of the controller's current question, as a player reading the
// textbook would know it.
#pragma once

#include <string>

#include "entry/entry_scoring.h"
#include "support/game_fixture.h"

namespace test {

struct EntryStage {
    std::string scene;
    int lines;
    std::string controller;
    std::string scorer;
};

inline const EntryStage kTwoLine{"S2_Stage3_1", 2, "QuestionDataController", "ScoringJudgment"};
inline const EntryStage kFourLine{"S2_Stage3_2", 4, "QuestionDataController_002_01", "ScoringJudgment_002_01"};

class EntryTest : public GameTest {
protected:
    // Loads the stage and runs its first frame.
    void enter(const EntryStage& stage);
    const EntryStage& stage() const { return *stage_; }

    // Lines are numbered 1 to 4 here, as on screen.
    std::string field_path(int line) const;
    std::string home_path(int line) const;
    std::string chip_path(int line) const;  // where the chip lies now
    std::string cell_path(int line, char side) const;  // side 'J' or 'D'

    int question() const;  // the controller's f_QuestionNumber
    void set_question(int number);  // as if drawn: sets f_getRangeNum too
    // The row's side letter and account of a line of the current question.
    char right_side(int line) const;
    std::string account(int line) const;
    bool has_line(int line) const;  // false for a fourth line "無"
    // The first question number whose fourth account is (or is not) "無".
    int four_line_question(bool without_fourth) const;

    int verdict(int line);
    host::Component& scorer();
    int scorer_int(const std::string& field);
    bool window_open() { return object("Canvas/NextQuestion").active_self(); }
    HPPoint& meter() { return component<HPPoint>("Canvas/HP"); }
    CountDownTime& countdown() { return component<CountDownTime>("Canvas/Quiz"); }

    void drop(int line, char side);
    // Drops the chip of every line that exists on its right side (the lines listed as wrong on
    // the other side of their own row), then runs one frame.
    void answer_right();
    void answer_with_wrong_lines(std::initializer_list<int> wrong_lines);
    void close_window();

private:
    const EntryStage* stage_ = &kTwoLine;
};

}  // namespace test
