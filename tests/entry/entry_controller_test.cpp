// The entry question controllers: labels, the draw, the arrangement of rows 1 and 2, the
// hidden fourth row.
#include <gtest/gtest.h>

#include <vector>

#include "entry/entry_fixture.h"
#include "host/host.h"
#include "host/ui.h"

namespace {

using test::kFourLine;
using test::kTwoLine;

// Reads what the player sees (labels and row positions) and sets it against the positions the
// controller remembers for its rows.
class EntryControllerTest : public test::EntryTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    std::string chip_text(int line) { return text(chip_path(line) + "/Face"); }
    std::string amount_text(int line) {
        return text(field_path(line) + "/Amount_0" + std::to_string(line));
    }
    // Reads the controller's field by its name through the class info, which lets one helper serve
    // both controllers although they are different classes. The value comes back as an array of
    // three numbers.
    host::Vec3 remembered(int line) {
        host::Component& c = *object("Canvas/Entry").find_component(stage().controller);
        const auto a = c.class_info().field("AnswerFieldPosition_0" + std::to_string(line))->write(c).as_array();
        return {float(a[0].as_number()), float(a[1].as_number()), float(a[2].as_number())};
    }
    // The row's position at this moment, to be compared with remembered(), which tells where each
    // arrangement puts it.
    host::Vec3 at(int line) { return object(field_path(line)).position(); }
    struct Labels {
        const char* title;
        std::vector<const char*> accounts;  // line 1 first
        std::vector<const char*> amounts;
    };
    // Checks as many lines as there are expected accounts, so a question whose fourth line is 無
    // lists three and its hidden row is left alone. The amounts list must be at least as long as
    // the accounts list.
    void check_labels(const Labels& expected) {
        EXPECT_EQ(text("Canvas/QuestionCard/QuestionTitle"), expected.title);
        for (int line = 1; line <= int(expected.accounts.size()); ++line) {
            EXPECT_EQ(chip_text(line), expected.accounts[line - 1]) << "line " << line;
            EXPECT_EQ(amount_text(line), expected.amounts[line - 1]) << "line " << line;
        }
    }
};

// Small tables of our own, so the texts each label must show are written out here.
const char* kTwoLineTable =
    "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n"
    "1,\"以現金購買文具 $300。\",文具用品,$300,J,現金,$300,D\n"
    "2,\"收到本月租金 $8,000。\",現金,\"$8,000\",J,租金收入,\"$8,000\",D\n";
// Question 1 has no fourth account and balances at 5,000 (2,000 + 3,000); question 2 fills all
// four lines and balances at 7,000 (1,000 + 3,000 + 3,000). The debit stands last among the
// accounts, so labels must follow the line number and not the side.
const char* kFourLineTable =
    "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,"
    "item_03,amount_03,status_03,item_04,amount_04,status_04\n"
    "1,\"購買商品 $5,000，付現 $2,000，餘款賒欠。\",現金,\"$2,000\",D,應付帳款,\"$3,000\",D,進貨,\"$5,000\",J,無,,J\n"
    "2,\"購買商品 $7,000，以銀行存款支付 $3,000，付現 $1,000，餘款賒欠。\",現金,\"$1,000\",D,"
    "應付帳款,\"$3,000\",D,銀行存款,\"$3,000\",D,進貨,\"$7,000\",J\n";

TEST_F(EntryControllerTest, LabelsShowTheTitleAccountsAndAmountsOfTheCurrentQuestion) {
    write_resource("ExcelData/Project_001.csv", kTwoLineTable);
    write_resource("ExcelData/Stage3_Level2.csv", kFourLineTable);
    const Labels rent{"收到本月租金 $8,000。", {"現金", "租金收入"}, {"$8,000", "$8,000"}};
    const Labels stationery{"以現金購買文具 $300。", {"文具用品", "現金"}, {"$300", "$300"}};

    enter(kTwoLine);
    // This sets the last drawn number to 1 as well, and that is what keeps the draw below from
    // giving 1 again.
    set_question(1);
    frames(1);
    check_labels(stationery);
    QuestionDataController::RandomQutionNumber();  // two rows: the draw must be question 2
    frames(1);
    check_labels(rent);

    enter(kFourLine);
    set_question(2);
    frames(1);
    check_labels({"購買商品 $7,000，以銀行存款支付 $3,000，付現 $1,000，餘款賒欠。",
                  {"現金", "應付帳款", "銀行存款", "進貨"},
                  {"$1,000", "$3,000", "$3,000", "$7,000"}});
    // Going from four accounts to three shows that the first three labels are rewritten when the
    // question changes within a visit.
    set_question(1);
    frames(1);
    check_labels({"購買商品 $5,000，付現 $2,000，餘款賒欠。",
                  {"現金", "應付帳款", "進貨"},
                  {"$2,000", "$3,000", "$5,000"}});
}

TEST_F(EntryControllerTest, FirstDrawOfAVisitIsPlainAndEveryLaterDrawDiffersFromTheOneBefore) {
    enter(kTwoLine);
    EXPECT_GE(question(), 1);
    EXPECT_LE(question(), V::QustionTotal);
    // The draw made on entering neither counts nor logs; the count starts with the first call of
    // RandomQutionNumber after it.
    EXPECT_EQ(QuestionDataController::f_numCount, 0);
    EXPECT_EQ(QuestionDataController::f_getRangeNum, question());
    for (const auto& line : log_lines()) EXPECT_EQ(line.find("個不重複的隨機數"), std::string::npos) << line;

    for (int draw = 1; draw <= 60; ++draw) {
        // Each draw is compared with the number just before it, and no further back, so a question
        // may return after another one has come between.
        const int before = question();
        QuestionDataController::RandomQutionNumber();
        ASSERT_NE(question(), before) << "draw " << draw;
        // The log line carries the running count and the new number, which ties draw n of this
        // loop to a count of n.
        EXPECT_TRUE(logged("第" + std::to_string(draw) + "個不重複的隨機數：" + std::to_string(question())));
    }
    EXPECT_EQ(QuestionDataController::f_numCount, 60);
    // The four-line controller has its own count and numbers.
    EXPECT_EQ(QuestionDataController_002_01::f_numCount, 0);

    // The count goes on across visits; the first number of a visit may repeat the last one.
    enter(kTwoLine);
    // The count is static and survives loading the scene again. It stays at 60 because the new
    // visit's first draw is not counted.
    EXPECT_EQ(QuestionDataController::f_numCount, 60);
}

TEST_F(EntryControllerTest, FourLineControllerMovesOnlyRowsOneAndTwoWithEveryArrangement) {
    enter(kFourLine);
    // State 2 swaps rows 1 and 2. The value is written while the stage runs and takes effect at
    // the next frame, so this controller places its rows from the current state.
    QuestionDataController_002_01::f_ExchangedState = 2;
    frames(1);
    EXPECT_EQ(at(1), remembered(2));
    EXPECT_EQ(at(2), remembered(1));
    EXPECT_EQ(at(3), remembered(3));
    EXPECT_EQ(at(4), remembered(4));
    // Without two different positions the swap checks above would also hold for rows that never
    // moved.
    EXPECT_NE(remembered(1), remembered(2));

    // Going back to state 1 restores both rows, since they are placed from the remembered
    // positions and not by exchanging where they lie now.
    QuestionDataController_002_01::f_ExchangedState = 1;
    frames(1);
    EXPECT_EQ(at(1), remembered(1));
    EXPECT_EQ(at(2), remembered(2));
}

TEST_F(EntryControllerTest, TwoLineControllerKeepsTheArrangementItDrewWhenCreated) {
    enter(kTwoLine);
    const int drawn = QuestionDataController::f_ExchangedState;
    // The arrangement is drawn at random, so the checks below work out the expected places from
    // the value: with 2, row 1 lies where row 2 is remembered.
    ASSERT_TRUE(drawn == 1 || drawn == 2);
    EXPECT_EQ(at(1), remembered(drawn == 1 ? 1 : 2));
    EXPECT_EQ(at(2), remembered(drawn == 1 ? 2 : 1));

    const host::Vec3 first = at(1);
    // Unlike the four-line controller, this one ignores a state that changes after it was created,
    // so row 1 must stay put over several frames.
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
    // The chip object is still active and has a position, so the press lands right where its face
    // would be. The release afterwards leaves no pointer held down for the next steps.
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
    // Both changes reach the controller in the same frame: the new arrangement must show, while
    // the title stays because question 999 has no row.
    QuestionDataController_002_01::f_ExchangedState = 2;
    set_question(999);
    frames(1);
    EXPECT_EQ(text("Canvas/QuestionCard/QuestionTitle"), title);
    EXPECT_FALSE(object(field_path(4)).active_self()) << "the fourth row keeps its state";
    EXPECT_EQ(at(1), remembered(2)) << "the rows were placed before the look-up";
    bool missing_row = false;
    // The line judges look up the same question and can report a missing row too, so the class
    // name is compared to make sure the controller itself reported one.
    for (const auto& f : failures())
        missing_row |= f.kind == host::FailureKind::MissingRow && f.class_name == "QuestionDataController_002_01";
    EXPECT_TRUE(missing_row) << failure_text();
}

}  // namespace
