// 今日複習, the stage selection's progress and the records page, from the history in the save.
#include <gtest/gtest.h>

#include "host/host.h"
#include "learn/learning.h"
#include "review/review.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"

namespace {

// Misses are put into the history, by playing a stage or directly, and the scenes are then loaded
// and read through their labels, images and visible objects. The review scene takes its questions
// from that history and writes its own answers back to it, so a click changes both the count on
// screen and the stored rows. The stage selection and the records page are checked against the
// same history. Records are made before the scene that shows them is loaded, and a frame is run
// before the screen is read.
class ReviewTest : public test::GameTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    bool shown(const std::string& path) { return object(path).active_self(); }
    // A miss as a stage records it.
    void miss(const std::string& item, learn::QuestionKind kind, const std::string& category = "負債") {
        // The question text, the given and the expected answer stay unset. The item is the key
        // that leads back to the question's row, and the kind decides the form it is shown in.
        learn::AnswerRecord a;
        a.at = 1766534400;
        a.stage = "S2_Stage1_1";
        a.kind = kind;
        a.item = item;
        a.category = category;
        a.outcome = learn::Outcome::Wrong;
        learn::history().record(a);
    }
    // Finds the button by its label, not by its object name, and returns the button's path. A
    // question must be waiting, since the result of review_question is used unchecked; an empty
    // path means that no label matched.
    std::string card_form_value_right() {
        const auto q = learn::review_question();
        for (const char* name : {"Asset", "Liability", "Equity", "Revenue", "Expense"})
            if (text(std::string("Canvas/CardForm/") + name + "/Text") == q->expected)
                return std::string("Canvas/CardForm/") + name;
        return "";
    }
};

TEST_F(ReviewTest, OnlyTheMissedCardComesBackAndTwoRightAnswersInARowRetireIt) {
    using C = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    // Copied before the click, because the controller's static fields describe the current
    // question and may change once it is answered.
    const std::string missed = C::QuestionTitle;
    const int missed_no = C::f_QuestionNumber;
    // Always a wrong choice: Liability when the right answer is 資產, and Asset for any other.
    click(std::string("Canvas/Question/AnswerBar/AnswerButton/") + (C::AssetAccounts == "資產" ? "Liability" : "Asset"));
    // The retry, right: the card was missed once, so it still waits.
    for (const char* name : {"Asset", "Liability", "Equity", "Revenue", "Expense"})
        if (text(std::string("Canvas/Question/AnswerBar/AnswerButton/") + name + "/Text") == C::AssetAccounts) {
            // The loop must stop after this click. If the answer brought up another question, a
            // later label could match the new one and answer it as well.
            click(std::string("Canvas/Question/AnswerBar/AnswerButton/") + name);
            break;
        }
    restart();  // another run: the review comes from the save
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 1 題");
    ASSERT_TRUE(shown("Canvas/CardForm"));
    EXPECT_EQ(learn::review_question()->question, missed);
    // The picture is chosen by the question number kept from the stage, so this ties the card in
    // the review to the one missed there.
    EXPECT_EQ(component<host::Image>("Canvas/CardForm/Card").sprite_path, "Lumeria/Level 1/" + std::to_string(missed_no));
    click(card_form_value_right());
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "✓ 答對");
    EXPECT_EQ(text("Canvas/Count"), "還有 0 題") << "right after the stage's retry and once here: two in a row";
    EXPECT_TRUE(shown("Canvas/Empty"));
    EXPECT_FALSE(shown("Canvas/CardForm"));
}

TEST_F(ReviewTest, EachKindComesBackInItsOwnFormAndAMissShowsTheRightAnswer) {
    load("S1_Stage1");
    // One miss of each kind, in the order the review is expected to ask them. The direction item
    // carries the change, 增加, as a third part of its key, because the same account can be asked
    // both ways.
    miss("Stage1_Level1#1", learn::QuestionKind::Classification);
    miss("Stage1_Level2#30#增加", learn::QuestionKind::Direction, "資產");
    miss("Project_001#1", learn::QuestionKind::Entry, "分錄");
    miss("QuestionBank#1", learn::QuestionKind::Panel, "會計要素與方程式");
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 4 題");
    ASSERT_TRUE(shown("Canvas/CardForm"));
    // Taken before the click: afterwards review_question already gives the next question, while
    // the feedback still speaks of this one.
    const std::string category = learn::review_question()->expected;
    click(std::string("Canvas/CardForm/") + (category == "資產" ? "Expense" : "Asset"));
    frames(1);
    const std::string answer = text("Canvas/Feedback/Strip/Answer");
    // A search that may only match at position 0 is a test for how the text starts.
    EXPECT_EQ(answer.rfind("上一題：", 0), 0u) << answer;
    EXPECT_NE(answer.find("，正確是 " + category), std::string::npos) << answer;

    // The next form is up at once, with the feedback on the previous answer beside it. No button
    // is needed to go on.
    ASSERT_TRUE(shown("Canvas/DirectionForm"));
    EXPECT_EQ(text("Canvas/DirectionForm/Change/Text"), "▲ 增加");
    // A copy, since the reason is compared after the answer has moved the review to the next
    // question.
    const learn::Question direction = *learn::review_question();
    click(std::string("Canvas/DirectionForm/") + (direction.expected == "借方" ? "Left" : "Right"));
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "✓ 答對");
    EXPECT_EQ(text("Canvas/Feedback/Strip/Reason"), direction.reason);

    ASSERT_TRUE(shown("Canvas/EntryForm"));
    // This entry has two lines, so the form shows Line2 and hides Line3.
    EXPECT_TRUE(shown("Canvas/EntryForm/Line2"));
    EXPECT_FALSE(shown("Canvas/EntryForm/Line3"));
    click("Canvas/EntryForm/Line1/Credit");  // 現金 is debited
    // Giving the second line its side completes the answer, with no button to confirm. Both lines
    // now stand on the credit side, so the entry is wrong because of the first.
    click("Canvas/EntryForm/Line2/Credit");
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "× 答錯");
    EXPECT_NE(text("Canvas/Feedback/Strip/Reason").find("現金是資產，記在貸方表示減少"), std::string::npos);

    ASSERT_TRUE(shown("Canvas/PanelForm"));
    click("Canvas/PanelForm/D");  // the bank's first question is keyed D
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "✓ 答對");
    // Newest last, so rows[3] is the panel answer just given. It is stored under the review's own
    // scene name but with the item's original key, which lets it count for the same item.
    const auto rows = learn::history().recent(4);
    EXPECT_EQ(rows[3].stage, "S5_Review");
    EXPECT_EQ(rows[3].item, "QuestionBank#1");
    // Still waiting (one right each at most): the round goes on with the first again.
    EXPECT_TRUE(shown("Canvas/CardForm"));
}

TEST_F(ReviewTest, AnEmptyReviewSaysSoAndOffersTheNextStage) {
    load("S5_Review");
    frames(1);
    EXPECT_TRUE(shown("Canvas/Empty"));
    EXPECT_EQ(text("Canvas/Empty/Message"), "今天沒有要複習的題目");
    click("Canvas/Empty/Next");
    frames(1);
    // With nothing played yet, the next stage is the first one.
    EXPECT_EQ(host().scene_name(), "S2_Stage1_1");
}

TEST_F(ReviewTest, AClearShowsItsStarAndBestAccuracyAndMovesTheNextMarker) {
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Best_S2_Stage1_1"), "");
    // The marker keeps a fixed offset from a stage's button, so comparing x values tells which
    // stage it stands at.
    EXPECT_EQ(object("Canvas/LearnProgress/NextMarker").position().x, object("Canvas/Stage1_1").position().x - 150 + 52);
    // 10 right of 12 is 83.3, shown as 83, with a star because the play was cleared.
    learn::history().record_play({"S2_Stage1_1", 10, 2, 0, 80, 10, true});
    // 3 of 7 is 42.86 and shows as 42: the percentage is cut, not rounded. The play was not
    // cleared, so it gets no star and the marker stops at this stage.
    learn::history().record_play({"S2_Stage1_2", 3, 4, 0, 30, 3, false});
    miss("Stage1_Level1#1", learn::QuestionKind::Classification);
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Best_S2_Stage1_1"), "★ 83%");
    EXPECT_EQ(text("Canvas/LearnProgress/Best_S2_Stage1_2"), "42%");
    EXPECT_EQ(text("Canvas/LearnProgress/Review/Text"), "今日複習 1");
    EXPECT_EQ(object("Canvas/LearnProgress/NextMarker").position().x, object("Canvas/Stage1_2").position().x - 150 + 52);
}

TEST_F(ReviewTest, AnItemWhoseRowIsGoneFromItsTableIsNotCountedOnTheStageSelection) {
    miss("Stage1_Level1#1", learn::QuestionKind::Classification);
    // The history accepts this item, but its table has no such row, so there is no question to
    // ask. The stage selection and the review must both leave it out, or the two counts would
    // differ.
    miss("Stage1_Level1#9999", learn::QuestionKind::Classification);
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Review/Text"), "今日複習 1");
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 1 題");
}

TEST_F(ReviewTest, TheRecordsPageDrawsMasteryPerCategoryAndTheDaysAnswers) {
    load("S1_Stage1");
    miss("Stage1_Level1#2", learn::QuestionKind::Classification, "收入");
    learn::AnswerRecord right;
    right.at = 1766534400;
    right.kind = learn::QuestionKind::Classification;
    right.item = "Stage1_Level1#3";
    right.category = "收入";
    right.outcome = learn::Outcome::Right;
    // The same item three times over: mastery counts answers, not different items. With the miss
    // above that makes 3 right of 4, or 75%.
    for (int i = 0; i < 3; ++i) learn::history().record(right);
    load("S5_Records");
    frames(1);
    EXPECT_EQ(text("Canvas/Mastery/Value4"), "75%（4 題）");
    EXPECT_EQ(text("Canvas/Mastery/Value1"), "還沒有作答");
    // The bar's length follows the share, with 120 for a full bar: 120 * 0.75 is 90. A category
    // without answers hides its bar and says so in words.
    EXPECT_FLOAT_EQ(object("Canvas/Mastery/Bar4").size().x, 120 * 0.75f);
    EXPECT_FALSE(object("Canvas/Mastery/Bar1").active_self());
}

}  // namespace
