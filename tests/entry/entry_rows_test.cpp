// An entry stage's chips stay in their own row, go back home, and move by two taps as well as
// by a drag.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"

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

TEST_F(EntryRowsTest, AChipDroppedOrTappedIntoAnotherRowStaysWhereItWas) {
    enter(test::kFourLine);
    // Tries a foreign row from home first and then, below, from a cell of the chip's own row: in
    // both cases the chip must stay with the parent it had.
    drag(chip_path(1), cell_path(2, 'J'));
    EXPECT_EQ(parent_of_chip(1), home_path(1));
    drop(1, 'D');
    drag(chip_path(1), cell_path(3, 'J'));
    EXPECT_EQ(parent_of_chip(1), cell_path(1, 'D'));
    // The same refusal by taps: the first picks the chip up, the second names a cell of another
    // row.
    click(chip_path(1));
    click(cell_path(2, 'D'));
    EXPECT_EQ(parent_of_chip(1), cell_path(1, 'D'));
    EXPECT_EQ(object(cell_path(2, 'D')).children().size(), 1u) << "only the cell's caption";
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
