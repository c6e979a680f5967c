// The entry question controllers: labels, the draw, the arrangement of rows 1 and 2, the
// hidden fourth row.
#include <gtest/gtest.h>

#include "entry/entry_fixture.h"
#include "host/ui.h"

namespace {

using test::kFourLine;
using test::kTwoLine;

class EntryControllerTest : public test::EntryTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    std::string chip_text(int line) { return text(chip_path(line) + "/Face"); }
    std::string amount_text(int line) {
        return text(field_path(line) + "/Amount_0" + std::to_string(line));
    }
    host::Vec3 remembered(int line) {
        host::Component& c = *object("Canvas/Entry").find_component(stage().controller);
        const auto a = c.class_info().field("AnswerFieldPosition_0" + std::to_string(line))->write(c).as_array();
        return {float(a[0].as_number()), float(a[1].as_number()), float(a[2].as_number())};
    }
    host::Vec3 at(int line) { return object(field_path(line)).position(); }
    template <class Controller>
    void check_labels() {
        using Stage = typename Controller::Stage;
        const auto& row = entry::row_numbered<Stage>(Stage::pool_rows(), question());
        EXPECT_EQ(text("Canvas/QuestionCard/QuestionTitle"), row.Questiontitle());
        for (int line = 1; line <= Stage::kLines; ++line) {
            EXPECT_EQ(chip_text(line), entry::item_of<Stage>(row, line - 1)) << "line " << line;
            EXPECT_EQ(amount_text(line), entry::amount_of<Stage>(row, line - 1)) << "line " << line;
        }
    }
};

TEST_F(EntryControllerTest, LabelsShowTheTitleAccountsAndAmountsOfTheCurrentQuestion) {
    enter(kTwoLine);
    check_labels<QuestionDataController>();
    QuestionDataController::RandomQutionNumber();
    frames(1);
    check_labels<QuestionDataController>();

    enter(kFourLine);
    set_question(four_line_question(false));
    frames(1);
    check_labels<QuestionDataController_002_01>();
}

TEST_F(EntryControllerTest, FirstDrawOfAVisitIsPlainAndEveryLaterDrawDiffersFromTheOneBefore) {
    enter(kTwoLine);
    EXPECT_GE(question(), 1);
    EXPECT_LE(question(), V::QustionTotal);
    EXPECT_EQ(QuestionDataController::f_numCount, 0);
    EXPECT_EQ(QuestionDataController::f_getRangeNum, question());
    for (const auto& line : log_lines()) EXPECT_EQ(line.find("個不重複的隨機數"), std::string::npos) << line;

    for (int draw = 1; draw <= 60; ++draw) {
        const int before = question();
        QuestionDataController::RandomQutionNumber();
        ASSERT_NE(question(), before) << "draw " << draw;
        EXPECT_TRUE(logged("第" + std::to_string(draw) + "個不重複的隨機數：" + std::to_string(question())));
    }
    EXPECT_EQ(QuestionDataController::f_numCount, 60);
    // The four-line controller has its own count and numbers.
    EXPECT_EQ(QuestionDataController_002_01::f_numCount, 0);

    // The count goes on across visits; the first number of a visit may repeat the last one.
    enter(kTwoLine);
    EXPECT_EQ(QuestionDataController::f_numCount, 60);
}

TEST_F(EntryControllerTest, FourLineControllerMovesOnlyRowsOneAndTwoWithEveryArrangement) {
    enter(kFourLine);
    QuestionDataController_002_01::f_ExchangedState = 2;
    frames(1);
    EXPECT_EQ(at(1), remembered(2));
    EXPECT_EQ(at(2), remembered(1));
    EXPECT_EQ(at(3), remembered(3));
    EXPECT_EQ(at(4), remembered(4));
    EXPECT_NE(remembered(1), remembered(2));

    QuestionDataController_002_01::f_ExchangedState = 1;
    frames(1);
    EXPECT_EQ(at(1), remembered(1));
    EXPECT_EQ(at(2), remembered(2));
}

TEST_F(EntryControllerTest, TwoLineControllerKeepsTheArrangementItDrewWhenCreated) {
    enter(kTwoLine);
    const int drawn = QuestionDataController::f_ExchangedState;
    ASSERT_TRUE(drawn == 1 || drawn == 2);
    EXPECT_EQ(at(1), remembered(drawn == 1 ? 1 : 2));
    EXPECT_EQ(at(2), remembered(drawn == 1 ? 2 : 1));

    const host::Vec3 first = at(1);
    QuestionDataController::f_ExchangedState = drawn == 1 ? 2 : 1;
    frames(3);
    EXPECT_EQ(at(1), first);
}

TEST_F(EntryControllerTest, NoFourthAccountHidesTheFourthRowWhileItsChipKeepsRunning) {
    enter(kFourLine);
    set_question(four_line_question(true));
    frames(1);
    EXPECT_FALSE(object(field_path(4)).active_self());
    EXPECT_FALSE(object(chip_path(4) + "/Face").active_self()) << "the chip's face follows the row";
    EXPECT_TRUE(object(chip_path(4)).active_in_hierarchy()) << "the judge of line 4 must keep running";
    const host::Vec3 chip = object(chip_path(4)).position();
    host().pointer_now(host::Host::PointerPhase::Down, chip.x, chip.y);
    EXPECT_EQ(host().dragging(), nullptr) << "nothing of the hidden row can be picked up";
    host().pointer_now(host::Host::PointerPhase::Up, chip.x, chip.y);

    set_question(four_line_question(false));
    frames(1);
    EXPECT_TRUE(object(field_path(4)).active_self());
    EXPECT_TRUE(object(chip_path(4) + "/Face").active_self());
}

TEST_F(EntryControllerTest, AQuestionWithoutARowStopsTheLabelsButNotThePlacing) {
    enter(kFourLine);
    set_question(four_line_question(true));
    frames(1);
    const std::string title = text("Canvas/QuestionCard/QuestionTitle");
    QuestionDataController_002_01::f_ExchangedState = 2;
    set_question(999);
    frames(1);
    EXPECT_EQ(text("Canvas/QuestionCard/QuestionTitle"), title);
    EXPECT_FALSE(object(field_path(4)).active_self()) << "the fourth row keeps its state";
    EXPECT_EQ(at(1), remembered(2)) << "the rows were placed before the look-up";
    bool missing_row = false;
    for (const auto& f : failures())
        missing_row |= f.kind == host::FailureKind::MissingRow && f.class_name == "QuestionDataController_002_01";
    EXPECT_TRUE(missing_row) << failure_text();
}

}  // namespace
