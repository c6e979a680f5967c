// Stage 2: the debit/credit direction quiz, played through its real scenes.
#include <gtest/gtest.h>

#include <functional>

#include "flow/counters.h"
#include "flow/health.h"
#include "flow/money.h"
#include "host/audio.h"
#include "host/host.h"
#include "quiz/direction_quiz.h"
#include "support/game_fixture.h"
#include "timed/countdown.h"

namespace {

// Plays the direction quiz by clicking its two answer buttons and reading the controllers' static
// fields to learn which one is right. The parameterized suite reaches those statics through a
// struct of pointers, so one test body serves both levels. The second suite works on the level 1
// controller directly, setting its statics by hand or comparing its log. A click draws the next
// card, so the right button has to be worked out again before each press.
const std::string kLeft = "Canvas/Question/AnswerBar/AnswerButton/Left";
const std::string kRight = "Canvas/Question/AnswerBar/AnswerButton/Right";

// The pointers are live views of one controller's statics: read after a click they give the new
// draw, not the values from when the struct was filled.
struct State {
    int* f_HorL;
    bool* higher;
    bool* lower;
    int* right_answers;
    int* question;
    std::string scene;
};

// Any level but 1 falls through to the level 2 controller.
State state_of(int level) {
    if (level == 1) {
        using C = QuestionDataControllerS2L1_01;
        return {&C::f_HorL, &C::HigherStatusBool, &C::LowerStatusBool, &C::RightAnswer, &C::f_QuestionNumber,
                "S2_Stage2_1"};
    }
    using C = QuestionDataControllerS2L2_01;
    return {&C::f_HorL, &C::HigherStatusBool, &C::LowerStatusBool, &C::RightAnswer, &C::f_QuestionNumber,
            "S2_Stage2_2"};
}

class DirectionQuiz : public test::GameTest, public ::testing::WithParamInterface<int> {
protected:
    State s = state_of(GetParam());
    // The frame after the load is what draws the first card; without it the tests would read
    // whatever the statics held before.
    void start() {
        load(s.scene);
        frames(1);
    }
    // The direction picks which flag counts, and a true flag means debit, the left button. With
    // f_HorL 2, higher true and lower false, the lower flag decides and the right button is
    // correct.
    bool debit_is_right() const { return *s.f_HorL == 1 ? *s.higher : *s.lower; }
    std::string right_button() const { return debit_is_right() ? kLeft : kRight; }
    std::string wrong_button() const { return debit_is_right() ? kRight : kLeft; }
    int misses() { return component<HPPoint>("Canvas/HP").bad_point; }
};

TEST_P(DirectionQuiz, MissingCardPicturesLeaveTheImageEmptyAndBothButtonsComeBack) {
    const std::string folder = GetParam() == 1 ? "Lumeria/Level 1/" : "Lumeria/Level 2/";
    // Removed before the scene loads, so that the very first draw already meets a missing picture.
    for (int n = 1; n <= 60; ++n) remove_resource(folder + std::to_string(n) + ".png");
    start();
    for (int i = 1; i <= 3; ++i) {
        click(right_button());
        EXPECT_EQ(V::x, i);
        EXPECT_EQ(misses(), 0);
        EXPECT_TRUE(object(kLeft).active_self() && object(kRight).active_self()) << "both buttons are back";
        frames(1);
    }
    // A missing picture must not be reported as a failure either.
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_P(DirectionQuiz, TenRightSidesClearTheStageAndTheCoinShowsAtThePressedButton) {
    start();
    for (int i = 1; i <= 10; ++i) {
        // Kept from before the click, because afterwards right_button() would name the side for
        // the next card and the coin would be compared with the wrong button.
        const std::string pressed = right_button();
        click(pressed);
        EXPECT_EQ(V::x, i);
        EXPECT_EQ(setting("score"), i);
        host::Object& coin = object("Canvas/CoinEffect");
        EXPECT_TRUE(coin.active_self());
        // Read before a frame runs, since the coin flies away from this spot.
        EXPECT_EQ(coin.position().x, object(pressed).position().x);
        EXPECT_TRUE(object(kLeft).active_self() && object(kRight).active_self()) << "both buttons are back";
        frames(1);
        // The tenth right answer changes the scene during its frame, which is why the quiz objects
        // are read above, before that frame.
        if (i < 10) {
            EXPECT_EQ(host().scene_name(), s.scene);
        }
    }
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
}

TEST_P(DirectionQuiz, TheCoinOfARightAnswerLeavesTheButtonsFreeAndFliesToTheCounter) {
    start();
    click(right_button());
    host::Object& coin = object("Canvas/CoinEffect");
    // Every frame is checked because a path that is clear at both ends could still cross a button
    // midway. Eighteen frames stay within the twenty the coin is shown.
    for (int frame = 1; frame <= 18; ++frame) {
        frames(1);
        for (const std::string& button : {kLeft, kRight}) {
            const host::Rect c = coin.rect(), b = object(button).rect();
            // The comparisons are strict, so rectangles that only touch do not overlap: a coin
            // from 0 to 10 beside a button starting at 10 fails 10 < 10.
            const bool overlap = c.x < b.x + b.w && b.x < c.x + c.w && c.y < b.y + b.h && b.y < c.y + c.h;
            EXPECT_FALSE(overlap) << "frame " << frame << ": the coin covers " << button;
        }
    }
    EXPECT_NEAR(coin.position().x, 60, 1);
    EXPECT_NEAR(coin.position().y, 48, 1);
}

TEST_P(DirectionQuiz, AWrongSideChargesAMissAndStillMovesOn) {
    start();
    const int card = *s.question;
    click(wrong_button());
    EXPECT_EQ(misses(), 1);
    EXPECT_EQ(V::x, 0);
    EXPECT_NE(*s.question, card);
    EXPECT_FALSE(object("Canvas/CoinEffect").active_self());
    EXPECT_EQ(component<host::AudioSource>("Canvas/Sounds/No").play_count(), 1);
    auto& countdown = component<CountDownTime>("Canvas/Quiz");
    // No frame has run since the click, so this is the freshly restarted countdown: one more than
    // the full number of seconds.
    EXPECT_EQ(countdown.TimeInt, countdown.SecCountDown + 1);
    // Three more misses make four with the one above, by which point the game must be over.
    for (int i = 0; i < 3; ++i) {
        click(wrong_button());
        frames(1);
    }
    EXPECT_EQ(host().scene_name(), "S3_GameOver");
}

TEST_P(DirectionQuiz, TheSignShowsTheDrawnDirection) {
    start();
    // The sign is compared before each press, while the statics still describe the card on show.
    // Checking both objects also catches two signs shown at once.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(object("Canvas/Question/Higher").active_self(), *s.f_HorL == 1);
        EXPECT_EQ(object("Canvas/Question/Lower").active_self(), *s.f_HorL == 2);
        click(right_button());
        frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLevels, DirectionQuiz, ::testing::Values(1, 2));

class DirectionRule : public test::GameTest {
protected:
    using C = QuestionDataControllerS2L1_01;
    // Take `from` as the log's size just before an action to get only that action's lines; it must
    // not exceed the current size. The local copy makes both iterators belong to the same vector.
    std::vector<std::string> lines_since(std::size_t from) const {
        const std::vector<std::string> all = log_lines();
        return {all.begin() + static_cast<std::ptrdiff_t>(from), all.end()};
    }
};

TEST_F(DirectionRule, ExactlyOneButtonIsRightForEachDirectionAndFlag) {
    struct Case {
        int direction;
        bool flag;
        std::string right;
    } cases[] = {{1, true, kLeft}, {1, false, kRight}, {2, true, kLeft}, {2, false, kRight}};
    load("S2_Stage2_1");
    frames(1);
    for (const Case& c : cases) {
        for (const std::string& button : {kLeft, kRight}) {
            // Set again before each click, because the click's draw overwrites these statics. The
            // other direction's flag gets the opposite value, so a controller reading the wrong
            // flag would give the opposite verdict and fail here.
            C::f_HorL = c.direction;
            (c.direction == 1 ? C::HigherStatusBool : C::LowerStatusBool) = c.flag;
            (c.direction == 1 ? C::LowerStatusBool : C::HigherStatusBool) = !c.flag;
            // The counter runs on through all eight clicks, so only its change tells the verdict.
            const int right_before = C::RightAnswer;
            click(button);
            EXPECT_EQ(C::RightAnswer - right_before, button == c.right ? 1 : 0)
                << "direction " << c.direction << " flag " << c.flag << " button " << button;
        }
    }
}

TEST_F(DirectionRule, TheLogTellsTheDirectionTheCardThePressTheVerdictAndTheDrawInOrder) {
    // Builds the expected line from the card drawn at the moment of the call, so it must run after
    // the draw. The answer comes from the table's row, not from the controller's flags.
    const auto card_line = [] {
        const auto& row = C::Stage1_Level1Data.Find(&Stage1_Level1Data::No, C::f_QuestionNumber);
        const bool flag = C::f_HorL == 1 ? row.Higherstatusbool() : row.Lowerstatusbool();
        return "第" + std::to_string(row.No()) + "題，問題類型：" + (C::f_HorL == 1 ? "增加" : "減少") +
               "，問題名稱：" + row.Questiontitle() + "，答案：" + (flag ? "借方" : "貸方");
    };
    const auto direction_line = [] { return std::string("現在抽到") + (C::f_HorL == 1 ? "增加" : "減少"); };
    load("S2_Stage2_1");
    // Taken after the load, so only lines from the first frame are compared.
    std::size_t from = log_lines().size();
    frames(1);
    std::vector<std::string> lines = lines_since(from);
    EXPECT_EQ(lines, (std::vector<std::string>{direction_line(), card_line()}));

    for (int answer = 1; answer <= 2; ++answer) {
        const bool debit_right = C::f_HorL == 1 ? C::HigherStatusBool : C::LowerStatusBool;
        // If debit is right on the second answer, press_debit is false: the right button is
        // clicked and the log must say 貸方, then 答錯.
        const bool press_debit = answer == 1 ? debit_right : !debit_right;  // first right, then wrong
        from = log_lines().size();
        click(press_debit ? kLeft : kRight);
        lines = lines_since(from);
        // f_QuestionNumber is read after the click, so the last three lines describe the newly
        // drawn card. The opening draw logged no count, so the first answer's draw is number 1.
        EXPECT_EQ(lines, (std::vector<std::string>{
                             std::string("現在按下") + (press_debit ? "借方" : "貸方"), answer == 1 ? "答對" : "答錯",
                             "第" + std::to_string(answer) + "個不重複的隨機數：" + std::to_string(C::f_QuestionNumber),
                             direction_line(), card_line()}));
    }
}

TEST_F(DirectionRule, ACardWithoutItsRowShowsThePictureKeepsTheFlagsAndLeavesTheButtonsHidden) {
    // Cards 1 and 3 have rows and card 2 has none. The table must be in place before the scene
    // loads it.
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                   "1,資產,現金,TRUE,FALSE\n3,負債,應付帳款,FALSE,TRUE\n");
    load("S2_Stage2_1");
    frames(1);
    if (C::f_QuestionNumber == 2) click(kLeft);  // the first card has no row: answer on to card 1
    ASSERT_EQ(C::f_QuestionNumber, 1);
    ASSERT_TRUE(C::HigherStatusBool);
    // Leaves card 1, whose flags are TRUE and FALSE, for card 2. The picture path follows the
    // number, while the failed lookup ends the draw before the flags change or the buttons return.
    click(kLeft);
    EXPECT_EQ(C::f_QuestionNumber, 2);
    EXPECT_EQ(C::QuestionTitleImgPath, "Lumeria/Level 1/2");
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingRow) << failure_text();
    EXPECT_TRUE(C::HigherStatusBool) << "the flags of card 1 stay";
    EXPECT_FALSE(C::LowerStatusBool);
    EXPECT_FALSE(object(kLeft).active_self());
    EXPECT_FALSE(object(kRight).active_self());
}

TEST_F(DirectionRule, TheButtonsKnowTheirSideByName) {
    load("S2_Stage2_1");
    auto& left = component<S2L1AnswerButton>(kLeft);
    auto& right = component<S2L1AnswerButton>(kRight);
    EXPECT_TRUE(left.ButtomStatus);
    EXPECT_EQ(left.ButtomString, "借方");
    EXPECT_FALSE(right.ButtomStatus);
    EXPECT_EQ(right.ButtomString, "貸方");
}

TEST_F(DirectionRule, AButtonWithAnotherNameKeepsItsSceneValues) {
    // 中間 is neither side's text, so an overwrite would show. The flag alone could not tell, as the
    // left button's is true as well.
    write_scene("DirectionButtonAlone", R"({"objects": [{"name": "Middle", "components": [
        {"class": "S2L1AnswerButton", "ButtomStatus": true, "ButtomString": "中間"}]}]})");
    load("DirectionButtonAlone");
    auto& b = component<S2L1AnswerButton>("Middle");
    EXPECT_TRUE(b.ButtomStatus);
    EXPECT_EQ(b.ButtomString, "中間");
}

TEST_F(DirectionRule, TheCoinHidesItselfTwentyFramesAfterItWasShown) {
    load("S2_Stage2_1");
    frames(1);
    // Presses the right side, since a wrong answer shows no coin.
    click(C::f_HorL == 1 ? (C::HigherStatusBool ? kLeft : kRight) : (C::LowerStatusBool ? kLeft : kRight));
    frames(10);
    // A restart here would keep the coin up until frame 30; the count from the click, 10 + 9 + 1,
    // must still end at 20.
    object("Canvas/CoinEffect").set_active(true);  // shown again while still up: no restart
    frames(9);
    EXPECT_TRUE(object("Canvas/CoinEffect").active_self());
    frames(1);
    EXPECT_FALSE(object("Canvas/CoinEffect").active_self());
    EXPECT_EQ(component<MoneyMove>("Canvas/CoinEffect").Time, 0);
}

TEST_F(DirectionRule, WithoutACoinARightAnswerStopsAfterThePoint) {
    load("S2_Stage2_1");
    frames(1);
    host().destroy(object("Canvas/CoinEffect"));
    frames(1);
    const int card = C::f_QuestionNumber;
    click(C::f_HorL == 1 ? (C::HigherStatusBool ? kLeft : kRight) : (C::LowerStatusBool ? kLeft : kRight));
    EXPECT_EQ(V::x, 1);
    // The press stops at the missing coin, so what comes after it, counting the right answer and
    // drawing the next card, must not have happened.
    EXPECT_EQ(C::RightAnswer, 0);
    EXPECT_EQ(C::f_QuestionNumber, card);
    EXPECT_EQ(failures().back().kind, host::FailureKind::DestroyedObject) << failure_text();
}

}  // namespace
