// The line judges: the verdict of a line from the cell that holds its chip.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"
#include "host/host.h"

namespace {

using test::kFourLine;
using test::kTwoLine;

class EntryJudgeTest : public test::EntryTest {
protected:
    char other(char side) { return side == 'J' ? 'D' : 'J'; }
    // Moves the chip by its parent and position, without the pointer, so the judge is tested apart
    // from the rules of dragging and dropping.
    void put(int line, const std::string& cell) {
        host::Object& chip = object(chip_path(line));
        chip.set_parent(&object(cell));
        chip.set_position(object(cell).position());
    }
};

TEST_F(EntryJudgeTest, VerdictFollowsTheCellThatHoldsTheChip) {
    for (const test::EntryStage* stage : {&kTwoLine, &kFourLine}) {
        enter(*stage);
        // Picks an entry with all four accounts, so that no row is hidden while the chip is moved
        // about.
        if (stage->lines == 4) set_question(four_line_question(false));
        frames(1);
        SCOPED_TRACE(stage->scene);
        EXPECT_EQ(verdict(1), 0) << "at home";
        drop(1, right_side(1));
        frames(1);
        EXPECT_EQ(verdict(1), 1) << "in its right cell";
        drop(1, other(right_side(1)));
        frames(1);
        EXPECT_EQ(verdict(1), 2) << "in the other cell of its own row";
        // Row 2's cell with line 1's right letter is still another line's cell.
        put(1, cell_path(2, right_side(1)));
        frames(1);
        EXPECT_EQ(verdict(1), 2) << "in a cell of another row";
        put(1, home_path(1));
        frames(1);
        EXPECT_EQ(verdict(1), 0) << "back at home";
    }
}

TEST_F(EntryJudgeTest, AChipBeingDraggedKeepsTheVerdictOfTheCellItCameFrom) {
    enter(kTwoLine);
    drop(2, right_side(2));
    frames(1);
    ASSERT_EQ(verdict(2), 1);
    // Presses the chip without releasing it, which leaves it in the middle of a drag for the
    // frames that follow.
    ASSERT_EQ(control("press \"" + chip_path(2) + "\""), "{\"ok\":true}");
    ASSERT_NE(host().dragging(), nullptr);
    frames(2);
    EXPECT_EQ(verdict(2), 1);
    // The chip keeps its cell as parent while it is held, and that is why its verdict can stay 1.
    EXPECT_EQ(object(chip_path(2)).parent(), &object(cell_path(2, right_side(2))));
}

// In the scene a hidden fourth row cannot be reached (its chip's face and its cells are hidden),
// so a fourth line without an account only ever rests at home.
TEST_F(EntryJudgeTest, FourthLineWithoutAnAccountIsRightAtHome) {
    // No chip is moved in this test. The verdict goes from 1 to 0 purely because the question
    // changes from one without a fourth account to one that has it.
    enter(kFourLine);
    set_question(four_line_question(true));
    frames(1);
    EXPECT_EQ(verdict(4), 1);
    frames(5);
    EXPECT_EQ(verdict(4), 1) << "worked out every frame while the row is hidden";

    set_question(four_line_question(false));
    frames(1);
    EXPECT_EQ(verdict(4), 0) << "a fourth line with an account is unanswered at home";
}

TEST_F(EntryJudgeTest, ANewQuestionChangesTheVerdictOfAChipThatStaysPut) {
    enter(kTwoLine);
    const char side = right_side(1);
    drop(1, side);
    frames(1);
    ASSERT_EQ(verdict(1), 1);
    // Looks for a question whose first line belongs on the opposite side. The chip stays in its
    // cell, say J, and becomes wrong once the row says D. Without such a row the question would
    // stay the same and the last check would fail.
    for (const auto& row : entry::TwoLineEntry::pool_rows())
        if (row.Status_01().at(0) != side) {
            set_question(row.No());
            break;
        }
    frames(1);
    EXPECT_EQ(verdict(1), 2);
}

TEST_F(EntryJudgeTest, AHomeCellWithAnotherTagCountsAsAWrongCell) {
    enter(kTwoLine);
    // The judge knows a home cell by its tag, not by its name or place. With another tag the same
    // cell counts as an answer that matches no right cell, so the verdict becomes 2 instead of 0.
    object(home_path(1)).set_tag("Home");
    frames(1);
    EXPECT_EQ(verdict(1), 2);
}

TEST_F(EntryJudgeTest, MissingCellOrRowStopsTheJudgeAndKeepsItsVerdict) {
    enter(kTwoLine);
    drop(1, right_side(1));
    frames(1);
    // The reference is kept across the steps below, so the same judge is watched while its row and
    // then its cell go missing.
    RightOrWrongFor01& judge = component<RightOrWrongFor01>(chip_path(1));
    ASSERT_EQ(judge.BingoIsTrue, 1);
    const std::string status = judge.StatusJOrD;
    EXPECT_EQ(status, std::string(1, right_side(1)) + "_01");

    // With no row to compare against, the judge must leave both its verdict and its status as they
    // were.
    set_question(999);
    frames(1);
    EXPECT_EQ(judge.BingoIsTrue, 1);
    EXPECT_EQ(judge.StatusJOrD, status);

    // Question 999 is still set here, so a missing cell can be reported only if the judge looks
    // for the cell before it looks up the row.
    object(chip_path(1)).set_parent(nullptr);
    frames(1);
    EXPECT_EQ(judge.BingoIsTrue, 1);
    bool missing_row = false, missing_cell = false;
    for (const auto& f : failures()) {
        missing_row |= f.kind == host::FailureKind::MissingRow && f.class_name == "RightOrWrongFor01";
        missing_cell |= f.kind == host::FailureKind::MissingObject && f.class_name == "RightOrWrongFor01";
    }
    EXPECT_TRUE(missing_row && missing_cell) << failure_text();
}

}  // namespace
