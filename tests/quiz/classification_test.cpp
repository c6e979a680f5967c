// Stage 1: the account classification quiz, played through its real scenes.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "flow/counters.h"
#include "flow/health.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/ui.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"
#include "timed/countdown.h"

namespace {

const std::string kButtons = "Canvas/Question/AnswerBar/AnswerButton/";
// Maps the classification a card expects to the name of its button object. It is read with at(),
// which throws for a classification not listed here.
const std::map<std::string, std::string> kButtonOf = {
    {"資產", "Asset"}, {"負債", "Liability"}, {"權益", "Equity"}, {"收入", "Revenue"}, {"費用", "Expense"}};

// The two controllers keep their state in static members of separate classes, so the tests reach
// it through functions that read the current value on each call; a stored copy would go stale at
// the next draw. card_folder ends in a slash, so a card number can be appended directly.
struct Level {
    std::string scene;
    std::string controller;
    std::function<std::string()> expected;
    std::function<int()> right_answers;
    std::function<int()> question;
    std::string card_folder;
};

Level level(int n) {
    using L1 = QuestionDataControllerS1L1_01;
    using L2 = QuestionDataControllerS1L2_01;
    if (n == 1)
        return {"S2_Stage1_1", "QuestionDataControllerS1L1_01", [] { return L1::AssetAccounts; },
                [] { return L1::RightAnswer; }, [] { return L1::f_QuestionNumber; }, "Lumeria/Level 1/"};
    return {"S2_Stage1_2", "QuestionDataControllerS1L2_01", [] { return L2::AssetAccounts; },
            [] { return L2::RightAnswer; }, [] { return L2::f_QuestionNumber; }, "Lumeria/Level 2/"};
}

class ClassificationQuiz : public test::GameTest, public ::testing::WithParamInterface<int> {
protected:
    // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in
    // a member initialiser.
    Level lv = level(GetParam());
    void start() {
        load(lv.scene);
        frames(1);
    }
    void answer_right() { click(kButtons + kButtonOf.at(lv.expected())); }
    // Asset is wrong for every card except one that expects 資產, where Liability is pressed
    // instead.
    void answer_wrong() { click(kButtons + (lv.expected() == "資產" ? "Liability" : "Asset")); }
    int misses() { return component<HPPoint>("Canvas/HP").bad_point; }
    CountDownTime& countdown() { return component<CountDownTime>("Canvas/Quiz"); }
    int plays(const std::string& sound) { return component<host::AudioSource>("Canvas/Sounds/" + sound).play_count(); }
};

TEST_P(ClassificationQuiz, TenRightAnswersClearTheStageAndEachAddsACoin) {
    start();
    for (int i = 1; i <= 10; ++i) {
        const int before = lv.question();
        answer_right();
        // No frame has run since the click, so the draw, the score and the sound are all checked
        // as effects of the press itself. This holds for the tenth answer too: a card is still
        // drawn before the stage clears in the next frame.
        EXPECT_NE(lv.question(), before) << "the next card comes at once";
        EXPECT_EQ(V::x, i);
        EXPECT_EQ(setting("score"), i);
        EXPECT_EQ(plays("Yes"), i);
        frames(1);
        // After the tenth answer the quiz scene has been left, so its progress label is read for
        // the first nine only.
        if (i < 10) {
            EXPECT_EQ(host().scene_name(), lv.scene) << "cleared after only " << i;
            EXPECT_EQ(component<host::TextLabel>("Canvas/Progress").text, "答對 " + std::to_string(i) + " / 10");
        }
    }
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
}

TEST_P(ClassificationQuiz, MissingCardPicturesLeaveTheImageEmptyAndTheQuizRunsOn) {
    // The pictures are removed before start(), because the first card is set up as the scene
    // begins.
    for (int n = 1; n <= 60; ++n) remove_resource(lv.card_folder + std::to_string(n) + ".png");
    start();
    for (int i = 1; i <= 3; ++i) {
        const int before = lv.question();
        answer_right();
        EXPECT_NE(lv.question(), before);
        EXPECT_EQ(V::x, i);
        EXPECT_EQ(misses(), 0);
        EXPECT_EQ(component<host::Image>("Canvas/Question/QuestionTitleImg/Image").sprite(), nullptr);
        frames(1);
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_P(ClassificationQuiz, AWrongAnswerKeepsTheCardChargesAMissAndRestartsTheCountdown) {
    start();
    // The countdown has to fall below SecCountDown first, or the restart checked further down
    // could not be told from a clock that had not moved.
    wait_seconds(3.0);
    ASSERT_LT(countdown().TimeInt, countdown().SecCountDown);
    const int card = lv.question();
    const std::string answer = lv.expected();
    answer_wrong();
    EXPECT_EQ(lv.question(), card);
    EXPECT_EQ(lv.expected(), answer);
    EXPECT_EQ(misses(), 1);
    EXPECT_EQ(V::x, 0);
    EXPECT_EQ(plays("No"), 1);
    EXPECT_EQ(countdown().TimeInt, countdown().SecCountDown + 1);
    EXPECT_TRUE(logged("答錯"));

    answer_right();
    EXPECT_EQ(lv.right_answers(), 1);
    EXPECT_EQ(V::x, 1);
}

TEST_P(ClassificationQuiz, TheFourthMissEndsTheGame) {
    start();
    for (int i = 0; i < 4; ++i) {
        answer_wrong();
        frames(1);
    }
    EXPECT_EQ(host().scene_name(), "S3_GameOver");
}

TEST_P(ClassificationQuiz, TheCardShownIsThePictureOfTheQuestionNumber) {
    start();
    const std::string path = lv.card_folder + std::to_string(lv.question());
    const auto reply = control("static " + lv.controller + " QuestionTitleImgPath");
    EXPECT_EQ(reply, "{\"ok\":true,\"value\":\"" + path + "\"}");
    const auto& image = component<host::Image>("Canvas/Question/QuestionTitleImg/Image");
    ASSERT_NE(image.sprite(), nullptr);
    // Pointers are compared, so this also needs the host to hand out the same sprite for a path
    // asked for twice.
    EXPECT_EQ(image.sprite(), host().load_sprite(path));
}

INSTANTIATE_TEST_SUITE_P(BothLevels, ClassificationQuiz, ::testing::Values(1, 2));

class ClassificationDetails : public test::GameTest {
protected:
    using C = QuestionDataControllerS1L1_01;
    // Copying the log into one local keeps both iterators in the same vector. from must be a size
    // taken earlier from the log, not beyond its present length.
    std::vector<std::string> lines_since(std::size_t from) const {
        const std::vector<std::string> all = log_lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
};

TEST_F(ClassificationDetails, TheLogTellsTheCardThePressTheVerdictAndTheDrawInOrder) {
    load("S2_Stage1_1");
    frames(1);
    // Looks up the row of f_QuestionNumber at the moment of the call, so it must be called after a
    // click to describe the card which that click drew.
    const auto card_line = [] {
        const auto& row = C::Stage1_Level1Data.Find(&Stage1_Level1Data::No, C::f_QuestionNumber);
        return "第" + std::to_string(row.No()) + "題，屬性：" + row.Assetaccounts() + "，問題名稱：" +
               row.Questiontitle();
    };
    EXPECT_EQ(log_lines().back(), card_line()) << "the first card has no draw line before it";

    std::size_t from = log_lines().size();
    const std::string wrong = C::AssetAccounts == "資產" ? "負債" : "資產";
    click(kButtons + kButtonOf.at(wrong));
    std::vector<std::string> lines = lines_since(from);
    EXPECT_EQ(lines, (std::vector<std::string>{"現在按下" + wrong, "答錯"}));

    from = log_lines().size();
    // Copied before the click, because a right answer draws a new card and replaces AssetAccounts.
    const std::string right = C::AssetAccounts;
    click(kButtons + kButtonOf.at(right));
    lines = lines_since(from);
    // The opening card is not counted as a draw, so the draw that follows the first right answer
    // is number 1.
    EXPECT_EQ(lines, (std::vector<std::string>{"現在按下" + right, "答對",
                                               "第1個不重複的隨機數：" + std::to_string(C::f_QuestionNumber),
                                               card_line()}));
}

TEST_F(ClassificationDetails, ALabelThatDiffersOnlyByASpaceIsJudgedWrong) {
    load("S2_Stage1_1");
    frames(1);
    const std::string button = kButtons + kButtonOf.at(C::AssetAccounts);
    // The press is judged by the text on the button's label, not by the button's name, and the
    // text is compared without trimming.
    component<host::TextLabel>(button + "/Text").text = C::AssetAccounts + " ";
    click(button);
    EXPECT_EQ(C::RightAnswer, 0);
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 1);
}

TEST_F(ClassificationDetails, ATwoRowTableAlternatesBetweenItsQuestions) {
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                   "1,資產,現金,TRUE,FALSE\n2,負債,應付帳款,FALSE,TRUE\n");
    load("S2_Stage1_1");
    frames(1);
    int last = C::f_QuestionNumber;
    for (int i = 0; i < 6; ++i) {
        click(kButtons + kButtonOf.at(C::AssetAccounts));
        // 3 - last turns 1 into 2 and 2 into 1, so each draw must pick the other row. Six answers
        // stay below the ten that clear the stage.
        EXPECT_EQ(C::f_QuestionNumber, 3 - last);
        last = C::f_QuestionNumber;
    }
}

TEST_F(ClassificationDetails, AOneRowTableKeepsAskingItsOnlyQuestionRatherThanHanging) {
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,資產,現金,TRUE,FALSE\n");
    load("S2_Stage1_1");
    frames(1);
    // A draw that insisted on a number other than the last one would find none in a table of one
    // row.
    for (int i = 0; i < 3; ++i) click(kButtons + "Asset");
    EXPECT_EQ(C::RightAnswer, 3);
    EXPECT_EQ(C::f_QuestionNumber, 1);
}

TEST_F(ClassificationDetails, ATableWithoutRowsStopsAtTheLookUpAfterTheCardPath) {
    write_resource("ExcelData/Stage1_Level1.csv", "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n");
    load("S2_Stage1_1");
    frames(1);
    // The path is built from question number 1 before the row is looked up, so it is set even
    // though the look-up then ends in MissingRow.
    EXPECT_EQ(C::QuestionTitleImgPath, "Lumeria/Level 1/1");
    ASSERT_FALSE(failures().empty());
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingRow) << failure_text();
    click(kButtons + "Asset");  // judged against no classification at all: wrong, and no hang
    EXPECT_EQ(C::RightAnswer, 0);
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 1);
}

TEST_F(ClassificationDetails, ReenteringTheStageResetsTheCountsButNotTheDrawCount) {
    load("S2_Stage1_1");
    frames(1);
    click(kButtons + kButtonOf.at(C::AssetAccounts));
    click(kButtons + kButtonOf.at(C::AssetAccounts));
    // Two right answers make two draws. The reload below clears the answer counts but leaves this
    // static count alone, so the next draw is the third.
    EXPECT_EQ(C::f_numCount, 2);
    load("S2_Stage1_1");
    frames(1);
    EXPECT_EQ(C::RightAnswer, 0);
    EXPECT_EQ(C::AnsFrequency, 0);
    click(kButtons + kButtonOf.at(C::AssetAccounts));
    EXPECT_EQ(C::f_numCount, 3);
    EXPECT_TRUE(logged("第3個不重複的隨機數：" + std::to_string(C::f_QuestionNumber)));
}

TEST_F(ClassificationDetails, AMissingTableStopsTheControllerAndTheSceneGoesOn) {
    remove_resource("ExcelData/Stage1_Level1.csv");
    load("S2_Stage1_1");
    frames(2);
    EXPECT_EQ(host().scene_name(), "S2_Stage1_1");
    ASSERT_FALSE(failures().empty());
    // front() is the earliest failure and so the cause; later ones may merely follow from it.
    EXPECT_EQ(failures().front().kind, host::FailureKind::MissingResource) << failure_text();
    EXPECT_FALSE(C::QuestionTitleImg.is_set()) << "creation stopped inside the pool";
}

TEST_F(ClassificationDetails, AButtonWithoutItsTextLabelJudgesNothing) {
    load("S2_Stage1_1");
    frames(1);
    host().destroy(object(kButtons + "Asset/Text"));
    frames(1);
    // An unchanged AnsFrequency shows that the press stopped at the missing label before any
    // answer was counted.
    const int frequency = C::AnsFrequency;
    click(kButtons + "Asset");
    EXPECT_EQ(C::AnsFrequency, frequency);
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingObject) << failure_text();
}

}  // namespace
