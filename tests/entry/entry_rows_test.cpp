// An entry stage's chips go into any row's cells, go back home, and move by two taps as well as
// by a drag.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"
#include "host/host.h"

namespace {

class EntryRowsTest : public test::EntryTest {
protected:
    std::string parent_of_chip(int line) { return object(chip_path(line)).parent()->path(); }
    // Tabs until the focus is on path; false when it never gets there.
    bool tab_to(const std::string& path) {
        // The bound ends the search when path cannot take the focus. Tab is pressed before the
        // first check, so a focus that already lies on path counts only when it is reached again.
        for (int i = 0; i < 60; ++i) {
            control("key Tab");
            if (host().focused() && host().focused()->path() == path) return true;
        }
        return false;
    }
};

// Any cell takes any chip: a chip in another line's cell is judged wrong, one in another
// line's home is unanswered, and two taps follow the same rule as a drag.
TEST_F(EntryRowsTest, AChipDroppedOrTappedIntoAnotherRowLiesThereAndIsJudgedByIt) {
    enter(test::kFourLine);
    set_question(four_line_question(false));
    frames(1);
    drag(chip_path(1), cell_path(2, right_side(1)));
    EXPECT_EQ(parent_of_chip(1), cell_path(2, right_side(1)));
    frames(1);
    EXPECT_EQ(verdict(1), 2) << "another line's cell, even of the right side";
    // Dropped on another line's home, the chips change places: each rests in a home cell.
    drag(chip_path(3), home_path(4));
    EXPECT_EQ(parent_of_chip(3), home_path(4));
    EXPECT_EQ(parent_of_chip(4), home_path(3));
    frames(1);
    EXPECT_EQ(verdict(3), 0);
    EXPECT_EQ(verdict(4), 0);
    click(chip_path(2));
    click(cell_path(3, 'D'));
    EXPECT_EQ(parent_of_chip(2), cell_path(3, 'D'));
    frames(1);
    EXPECT_EQ(verdict(2), 2);
}

TEST_F(EntryRowsTest, AnEntryWithAChipInAnotherRowIsScoredWrongAndTheFeedbackSaysSo) {
    enter(test::kTwoLine);
    drag(chip_path(1), cell_path(2, right_side(1)));
    drop(2, right_side(2));
    frames(2);
    ASSERT_TRUE(window_open());
    EXPECT_EQ(meter().bad_point, 1);
    const std::string strip = component<host::TextLabel>("Canvas/Feedback/Strip/Reason").text;
    EXPECT_NE(strip.find(account(1) + "：這個科目放到別的分錄行了"), std::string::npos) << strip;
}

TEST_F(EntryRowsTest, AChipGoesBackToItsHomeCellByADragOrByTwoTaps) {
    enter(test::kTwoLine);
    drop(1, 'J');
    drag(chip_path(1), home_path(1));
    EXPECT_EQ(parent_of_chip(1), home_path(1));
    drop(2, 'D');
    click(chip_path(2));
    // The tap aims at the home cell's Pad child, while the drag above ends on the home cell
    // itself.
    click(home_path(2) + "/Pad");
    EXPECT_EQ(parent_of_chip(2), home_path(2));
}

TEST_F(EntryRowsTest, TwoTapsPlaceAChipAndScoreTheEntryAsADragWould) {
    enter(test::kTwoLine);
    for (int line = 1; line <= 2; ++line) {
        click(chip_path(line));
        // The first tap only selects the chip; the parent changes with the second.
        EXPECT_EQ(host().selected(), &object(chip_path(line)).component<host::DragItem>());
        click(cell_path(line, right_side(line)));
        EXPECT_EQ(parent_of_chip(line), cell_path(line, right_side(line)));
    }
    // As after a drag, the judges and the scorer need a frame before the window opens.
    frames(1);
    EXPECT_TRUE(window_open());
    EXPECT_EQ(meter().bad_point, 0);
}

// With the selection cleared by the second tap, the later tap on a cell has no chip to place.
TEST_F(EntryRowsTest, ASecondTapOnThePickedUpChipPutsItDown) {
    enter(test::kTwoLine);
    click(chip_path(1));
    click(chip_path(1));
    EXPECT_EQ(host().selected(), nullptr);
    click(cell_path(1, 'J'));
    EXPECT_EQ(parent_of_chip(1), home_path(1));
}

TEST_F(EntryRowsTest, AnEntryIsPlacedWithTabAndEnterAlone) {
    enter(test::kTwoLine);
    for (int line = 1; line <= 2; ++line) {
        // Ends the test if the focus never arrives, because Enter would then act on whatever else
        // is focused. The first Enter picks the chip up, the second places it in the focused cell.
        ASSERT_TRUE(tab_to(chip_path(line)));
        control("key Enter");
        ASSERT_TRUE(tab_to(cell_path(line, right_side(line))));
        control("key Enter");
        EXPECT_EQ(object(chip_path(line)).parent()->path(), cell_path(line, right_side(line)));
    }
    frames(1);
    EXPECT_TRUE(window_open());
    EXPECT_EQ(meter().bad_point, 0);
}

TEST_F(EntryRowsTest, BothEntryStagesCountTheScoredEntriesTowardsTen) {
    for (const test::EntryStage* stage : {&test::kTwoLine, &test::kFourLine}) {
        enter(*stage);
        // Looks the label up on every call, since each enter loads a new scene with its own label.
        const auto progress = [&] { return component<host::TextLabel>("Canvas/QuestionCard/Progress").text; };
        EXPECT_EQ(progress(), "完成 0 / 10 題");
        // A wrong entry is used on purpose: progress counts scored entries, not right ones.
        answer_with_wrong_lines({1});
        frames(1);
        EXPECT_EQ(progress(), "完成 1 / 10 題") << stage->scene;
    }
}

}  // namespace
