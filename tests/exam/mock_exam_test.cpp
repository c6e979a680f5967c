// 模擬考 played through its scene with a fixed seed: answered, changed, jumped, handed in, timed
// out, resumed after the game was killed, scored and reviewed.
#include <gtest/gtest.h>

#include <algorithm>

#include "exam/exam_paper.h"
#include "exam/mock_exam.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/resources.h"
#include "host/save.h"
#include "support/game_fixture.h"

namespace {

// Each test begins with a paper of its own, because SetUp loads the scene before the body runs.
class MockExamTest : public test::GameTest {
protected:
    void SetUp() override { start(); }
    // Called again within a test, this resumes the saved paper while exam.in_progress is 1 and
    // draws a new one when it is 0. The frame after the load lets the scene run once before
    // anything is read.
    void start() {
        load("S2_MockExam");
        frames(1);
    }
    MockExam& exam() { return component<MockExam>("Canvas/Exam"); }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // k counts from 0, but the answer kept is k + 1, so choose(2) stores 3.
    void choose(int k) {
        click("Canvas/Question/Choices/Choice" + std::to_string(k));
        frames(1);
    }
    // Takes the number shown in the list, counted from 1, while Current counts from 0: jump(40)
    // makes Current 39.
    void jump(int question) {
        click("Canvas/List/Cells/Q" + std::to_string(question));
        frames(1);
    }
    // The right choice (0..3) of the question on show.
    int right_choice() {
        // The bank's answer counts from 1, so one is taken off to fit choose(). The result holds
        // for the current question, so ask again after each jump.
        const auto bank = exam::read_bank(host().resources().read("ExcelData/QuestionBank", ".csv"), "bank");
        return exam::find_question(bank, exam().Numbers[static_cast<std::size_t>(exam().Current)])->answer - 1;
    }
};

TEST_F(MockExamTest, APaperOfEightyFromThePlanWithTheFullTime) {
    EXPECT_EQ(exam().Numbers.size(), 80u);
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘時間 100:00");
    EXPECT_EQ(text("Canvas/List/Progress"), "已作答 0 / 80　未作答 80");
    EXPECT_EQ(setting("exam.in_progress"), 1);
}

TEST_F(MockExamTest, AnswersChangeJumpAndShowInTheList) {
    choose(0);
    choose(2);
    EXPECT_EQ(exam().Answers[0], 3) << "the second choice replaces the first";
    EXPECT_EQ(setting("exam.answer.0"), 3);
    jump(40);
    EXPECT_EQ(exam().Current, 39);
    EXPECT_TRUE(text("Canvas/Question/Number").starts_with("第 40 題 / 80"));
    choose(1);
    click("Canvas/Question/Next");
    frames(1);
    EXPECT_EQ(exam().Current, 40);
    EXPECT_EQ(text("Canvas/List/Cells/Q1/Text"), "1✓");
    EXPECT_EQ(text("Canvas/List/Cells/Q2/Text"), "2");
    // Questions 1 and 40 are answered. Changing the answer to question 1 must not count it twice,
    // which leaves 80 - 2 = 78.
    EXPECT_EQ(text("Canvas/List/Progress"), "已作答 2 / 80　未作答 78");
}

TEST_F(MockExamTest, HandingInAsksFirstThenScoresAndReviewsTheMisses) {
    choose(right_choice());
    jump(2);
    choose(right_choice() == 0 ? 1 : 0);  // a wrong choice that every question has
    click("Canvas/HandIn");
    frames(1);
    EXPECT_TRUE(object("Canvas/Confirm").active_self());
    EXPECT_EQ(text("Canvas/Confirm/Panel/Text"), "還有 78 題未作答。交卷後就不能再改答案。");
    // Cancelling must leave the paper open, so the same button is pressed again below to hand it
    // in.
    click("Canvas/Confirm/Panel/Cancel");
    frames(1);
    EXPECT_FALSE(exam().HandedIn);
    click("Canvas/HandIn");
    frames(1);
    click("Canvas/Confirm/Panel/Confirm");
    frames(1);
    EXPECT_TRUE(exam().HandedIn);
    EXPECT_EQ(exam().Score, 125);
    EXPECT_EQ(text("Canvas/Result/Panel/Score"), "得分 1.25 分　× 不及格（60 分及格）");
    EXPECT_EQ(text("Canvas/Result/Panel/Summary"), "答對 1 題・答錯 1 題・未作答 78 題　每題 1.25 分");
    EXPECT_TRUE(text("Canvas/Result/Panel/ReviewTitle").starts_with("第 2 題　× 答錯：你選 "));
    // The review holds the misses: 1 wrong and 78 blank make 79. Question 1 was right, so the list
    // opens at question 2.
    EXPECT_EQ(text("Canvas/Result/Panel/Position"), "訂正 1 / 79");
    click("Canvas/Result/Panel/Next");
    frames(1);
    EXPECT_TRUE(text("Canvas/Result/Panel/ReviewTitle").starts_with("第 3 題　× 未作答"));
    EXPECT_EQ(setting("exam.in_progress"), 0);
    EXPECT_EQ(setting("exam.last"), 125);
    EXPECT_TRUE(logged("交卷：答對 1 題，1.25 分"));
    const int kept = exam().Answers[1];
    // Clicks a choice other than the one kept: if (A) was kept it clicks (B), otherwise (A).
    // Clicking the kept choice again would prove nothing, as the answer would stay the same either
    // way.
    click("Canvas/Question/Choices/Choice" + std::to_string(kept == 1 ? 1 : 0));
    frames(1);
    EXPECT_EQ(exam().Answers[1], kept) << "no answer changes after hand-in";
}

TEST_F(MockExamTest, APaperSurvivesTheGameBeingKilledAndResumesWithTheTimeLeft) {
    // A copy, so the comparison after the restart doesn't lean on the first run's component.
    const std::vector<int> numbers = exam().Numbers;
    choose(1);
    jump(5);
    choose(3);
    // Three seconds off the full 6000 leave 5997, which is 99 minutes and 57 seconds.
    wait_seconds(3);
    restart();  // a new application run over the same save, as after the process was killed
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/ModesPanel/Exam/Text"), "繼續作答（剩 99:57）");
    start();
    EXPECT_EQ(exam().Numbers, numbers);
    EXPECT_EQ(exam().Answers[0], 2);
    EXPECT_EQ(exam().Answers[4], 4);
    EXPECT_EQ(exam().SecondsLeft, 5997);
    EXPECT_TRUE(logged("繼續作答：剩餘 99:57"));
}

TEST_F(MockExamTest, TheClockRunningOutHandsThePaperIn) {
    choose(right_choice());
    // Setting the clock directly spares waiting out 100 minutes. After two seconds one is left and
    // the paper must still be open; the next 1.1 seconds go past the end.
    exam().SecondsLeft = 3;
    wait_seconds(2);
    EXPECT_FALSE(exam().HandedIn);
    wait_seconds(1.1);
    EXPECT_TRUE(exam().HandedIn);
    EXPECT_TRUE(logged("時間到，自動交卷：答對 1 題，1.25 分"));
    EXPECT_TRUE(text("Canvas/Result/Panel/Score").starts_with("時間到，已自動交卷"));
    // After the restart the scores can come only from the save. With one paper handed in, best and
    // last are the same.
    restart();
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/ModesPanel/Exam/Text"), "開始作答");
    EXPECT_EQ(text("Canvas/ModesPanel/ExamScores"), "最佳 1.25 分・上次 1.25 分");
}

TEST_F(MockExamTest, KeysAnswerAndTurnThePages) {
    host().key_now("2");
    frames(1);
    EXPECT_EQ(exam().Answers[0], 2);
    // Both keys arrive before the next frame, so they must be handled in order: D has to answer
    // question 2, which Right has just turned to, and not question 1.
    host().key_now("Right");
    host().key_now("D");
    frames(1);
    EXPECT_EQ(exam().Current, 1);
    EXPECT_EQ(exam().Answers[1], 4);
    host().key_now("Left");
    frames(1);
    EXPECT_EQ(exam().Current, 0);
}

TEST_F(MockExamTest, AMissingPlanDrawsFromTheWholeBankAndAnUnreadableBankIsShownToThePlayer) {
    remove_resource("ExcelData/MockExamPlan.csv");
    // SetUp has already left a paper in progress. Without this, start() would resume that paper
    // instead of drawing one with the plan gone.
    host().settings().set_int("exam.in_progress", 0);
    start();
    EXPECT_EQ(exam().Numbers.size(), 80u) << failure_text();
    // Searches all notices posted so far for exactly this text, so later notices don't hide an
    // earlier one.
    auto posted = [&](const std::string& text) {
        const auto& all = host().notices().posted();
        return std::find(all.begin(), all.end(), text) != all.end();
    };
    EXPECT_TRUE(posted("模擬考的出題比例無法讀取，這次從整個題庫隨機出題"));
    // The row has an unclosed quote and the header lacks the choice and answer columns, so no
    // question can be read from it.
    write_resource("ExcelData/QuestionBank.csv", "no,topic,question\n1,\"broken\n");
    host().settings().set_int("exam.in_progress", 0);
    start();
    EXPECT_TRUE(posted("題庫無法讀取，模擬考這次無法出題"));
}

}  // namespace
