// The feedback after every answer and time-out, and the history rows it leaves, on the card
// stages and the panel quizzes, played through their real scenes with seed 1.
#include <gtest/gtest.h>

#include "host/clock.h"
#include "host/host.h"
#include "learn/learning.h"
#include "learn/reasons.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"
#include "support/game_fixture.h"
#include "timed/panel_key.h"
#include "timed/panel_quiz.h"
#include "tables/accounts.h"
#include "timed/wrong_choice.h"

namespace {

const std::string kButtons = "Canvas/Question/AnswerBar/AnswerButton/";

class FeedbackTest : public test::GameTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    std::string mark() { return text("Canvas/Feedback/Mark/Text"); }
    std::string answer() { return text("Canvas/Feedback/Strip/Answer"); }
    std::string reason() { return text("Canvas/Feedback/Strip/Reason"); }
    bool strip_shown() { return object("Canvas/Feedback/Strip").active_self(); }
    // Rows come oldest first, as the tests below read them, and by value: a result taken earlier
    // does not grow with later answers.
    std::vector<learn::AnswerRecord> history(int n = 100) { return learn::history().recent(n); }
};

// Pairs the button's object name with the category word on the cards; the order also fixes which
// wrong buttons the results test presses first.
const std::vector<std::pair<std::string, std::string>> kCategories = {
    {"Asset", "資產"}, {"Liability", "負債"}, {"Equity", "權益"}, {"Revenue", "收入"}, {"Expense", "費用"}};

// The classification reason of an account of the accounts list: its category, then its meaning.
std::string classified(const std::string& account, const std::string& category) {
    // Builds the sentence from the accounts list instead of asking learn::classification_reason,
    // so the tests do not check the text against itself.
    const tables::AccountList list = tables::AccountList::load();
    for (const tables::Account& a : list.accounts())
        if (a.name == account) return account + "屬於" + category + "：" + a.meaning;
    // An account that is not in the list has no meaning to add, so the sentence ends after the
    // category.
    return account + "屬於" + category;
}

std::string button_for(const std::string& category) {
    for (const auto& [name, word] : kCategories)
        if (word == category) return kButtons + name;
    return "";
}

TEST_F(FeedbackTest, AClassificationMissSaysOnlyWhatTheAccountIsNotThenARightAnswerGivesTheReason) {
    using C = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    EXPECT_FALSE(strip_shown());
    // Copied before the click, because these statics follow the card on show. Despite its name,
    // AssetAccounts holds the category word of the current card, whichever of the five it is.
    const std::string account = C::QuestionTitle, category = C::AssetAccounts;
    // 資產 is the wrong answer for a card of another category and 負債 for a card of 資產, so the choice
    // can never be right by chance.
    const std::string wrong = category == "資產" ? "負債" : "資產";
    click(button_for(wrong));
    frames(1);
    EXPECT_EQ(mark(), "× 答錯");
    EXPECT_EQ(answer(), account + "不是" + wrong);
    EXPECT_EQ(reason().find(category), std::string::npos) << "the retry must not be given away: " << reason();
    // A miss keeps the same card, which is why the category copied above still names the right
    // button.
    click(button_for(category));
    frames(1);
    EXPECT_EQ(mark(), "✓ 答對");
    EXPECT_EQ(reason(), classified(account, category));

    const auto rows = history();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].outcome, learn::Outcome::Wrong);
    EXPECT_EQ(rows[0].given, wrong);
    EXPECT_EQ(rows[0].expected, category);
    EXPECT_EQ(rows[0].question, account);
    EXPECT_EQ(rows[0].stage, "S2_Stage1_1");
    EXPECT_EQ(rows[1].outcome, learn::Outcome::Right);
    EXPECT_EQ(rows[1].item, rows[0].item);
    // The run keeps both for the results panel, the last one included.
    EXPECT_EQ(learn::run().answers.size(), 2u);
}

TEST_F(FeedbackTest, ADirectionMissShowsTheRightSideAndTheRuleOfTheAccountsCategory) {
    using C = QuestionDataControllerS2L1_01;
    load("S2_Stage2_1");
    frames(1);
    // 1 asks about an increase, otherwise a decrease; each has its own flag for the right side,
    // true for debit.
    const bool increase = C::f_HorL == 1;
    const bool debit = increase ? C::HigherStatusBool : C::LowerStatusBool;
    const std::string account = C::QuestionTitle;
    // Left is debit and Right is credit, so this presses the wrong side: with debit correct it
    // presses Right and the row keeps 貸方 as given.
    click(kButtons + (debit ? "Right" : "Left"));
    frames(1);
    EXPECT_EQ(mark(), "× 答錯");
    // The next card is on show already: the strip names the one answered.
    EXPECT_EQ(answer(), "上一題：" + account + (increase ? " 增加" : " 減少") + "　你選 " + (debit ? "貸方" : "借方") +
                            "，正確是 " + (debit ? "借方" : "貸方"));
    EXPECT_EQ(reason(), learn::direction_reason(account, increase, debit));
    EXPECT_NE(reason().find(account + "是"), std::string::npos);
    const auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].question, account + (increase ? " 增加" : " 減少"));
    EXPECT_EQ(rows[0].given, debit ? "貸方" : "借方");
}

TEST_F(FeedbackTest, ReasonsComeFromTheCategoryAndTheRuleAndAContraAccountReversesIt) {
    load("S2_Stage1_1");  // any scene: the account facts come from the card tables
    struct Case {
        std::string got, want;
    };
    // direction_reason takes the account, increase and debit, and states the rule;
    // entry_line_reason takes only the side and works back to the change. Credit on 現金, an asset,
    // reads as a decrease, but on the contra account 累計折舊 as an increase. An account not in the
    // tables gets the bare rule without a category.
    const std::vector<Case> cases = {
        {learn::classification_reason("應付帳款", "負債"), "應付帳款屬於負債：賒購商品或勞務而欠供應商的款項"},
        {learn::classification_not("應付帳款", "資產"), "應付帳款不是資產"},
        {learn::direction_reason("應付帳款", true, false), "應付帳款是負債，負債增加記貸方"},
        {learn::direction_reason("現金", false, false), "現金是資產，資產減少記貸方"},
        {learn::direction_reason("累計折舊", true, false), "累計折舊是資產的抵銷科目，增加記貸方"},
        {learn::entry_line_reason("現金", false), "現金是資產，記在貸方表示減少"},
        {learn::entry_line_reason("累計折舊", false), "累計折舊是資產的抵銷科目，記在貸方表示增加"},
        {learn::direction_reason("不存在的科目", true, true), "不存在的科目增加記借方"},
        // 業主往來 moves equity both ways: its reason follows the event its side stands for.
        {learn::entry_line_rule("業主往來", true), "業主往來記借方：業主提取，權益減少"},
        {learn::entry_line_rule("業主往來", false), "業主往來記貸方：業主代付或投入，權益增加"},
        {learn::entry_line_reason("業主往來", false), "業主往來記在貸方表示業主代付或投入，權益增加"},
        {learn::entry_line_reason("業主往來", true), "業主往來記在借方表示業主提取，權益減少"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST_F(FeedbackTest, ATimeOutOnACardStageKeepsTheCardAndHoldsItsAnswerBackButRecordsIt) {
    using C = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    const std::string account = C::QuestionTitle, category = C::AssetAccounts;
    // Just past the card's countdown, short enough that a second time-out on the kept card does
    // not follow; the row count below relies on it.
    wait_seconds(21);
    EXPECT_EQ(mark(), "× 時間到");
    EXPECT_EQ(answer(), "時間到！");
    EXPECT_EQ(reason().find(category), std::string::npos) << "the card stays: " << reason();
    EXPECT_EQ(C::QuestionTitle, account);
    const auto rows = history();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].outcome, learn::Outcome::TimedOut);
    EXPECT_EQ(rows[0].expected, category);
    // The strip withholds the reason because the card can still be answered, but the record keeps
    // it in full for later.
    EXPECT_EQ(rows[0].reason, classified(account, category));
    EXPECT_EQ(rows[0].given, "");
    EXPECT_GT(rows[0].seconds, 19.0);
}

// The strip is told by the answer itself: a press shows it before another frame runs, and a
// time-out shows it at the end of the frame in which its row is kept.
TEST_F(FeedbackTest, TheStripIsToldInTheFrameOfTheAnswer) {
    using C = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    const std::uint64_t before = host::frame_count();
    click(button_for(C::AssetAccounts == "資產" ? "負債" : "資產"));
    // The same frame number before and after proves that the click ran no frame, so the strip was
    // set by the press itself.
    EXPECT_EQ(host::frame_count(), before);
    EXPECT_TRUE(strip_shown());
    EXPECT_EQ(mark(), "× 答錯");
    ASSERT_EQ(history().size(), 1u);

    load("S2_Stage1_1");
    frames(1);
    // Frames are counted from 1, so 0 means not seen yet. If the strip never showed the time-out,
    // shown_at stays 0 and the final comparison fails.
    int shown_at = 0, kept_at = 0;
    for (int frame = 1; frame <= 25 * 60 && !kept_at; ++frame) {
        frames(1);
        if (!shown_at && strip_shown() && mark() == "× 時間到") shown_at = frame;
        // Loading the stage again keeps the history, so the time-out is the second row. The limit
        // of 25 × 60 = 1500 frames ends the loop if the countdown never fires.
        if (history().size() == 2u) kept_at = frame;
    }
    ASSERT_GT(kept_at, 0) << "the countdown never ran out";
    EXPECT_EQ(shown_at, kept_at);
}

class PanelFeedbackTest : public FeedbackTest {
protected:
    // RanNum is the number in the panel's name, 3 giving Q3. It has to be read after the quiz has
    // picked, so the tests run two frames first.
    host::Object& panel_on_show() {
        const rannn& quiz = component<rannn>("Canvas/Quiz");
        return object("Canvas/Panels/Q" + std::to_string(quiz.RanNum));
    }
    // Finds the first choice that carries a WrongChoice. A letter without an object is skipped,
    // and a panel without wrong choices gives an empty path.
    std::string wrong_choice(host::Object& panel) {
        for (const char* letter : {"A", "B", "C", "D"})
            if (host::Object* choice = panel.child(letter); choice && choice->find_component<WrongChoice>())
                return choice->path();
        return "";
    }
};

// A wrong choice leaves the question open: the strip says only that the choice is not right,
// and the keyed answer comes when the question ends.
TEST_F(PanelFeedbackTest, AWrongChoiceSaysOnlyWhatIsNotRightAndATimeOutThenGivesTheKeyedAnswer) {
    load("S2_Stage1");
    frames(2);
    host::Object& panel = panel_on_show();
    // A reference into this panel, not into the quiz: after the time-out the quiz has moved on,
    // and the key still describes the question that the strip calls the previous one.
    const PanelKey& key = panel.component<PanelKey>();
    const std::string chosen = wrong_choice(panel);
    click(chosen);
    frames(1);
    const std::string chosen_text = object(chosen + "/Text").component<host::TextLabel>().text;
    EXPECT_EQ(mark(), "× 答錯");
    EXPECT_EQ(answer(), chosen_text + "　不對");
    EXPECT_EQ(answer().find(key.answer), std::string::npos);
    EXPECT_EQ(reason().find(key.explanation), std::string::npos);
    wait_seconds(11);
    EXPECT_EQ(mark(), "× 時間到");
    EXPECT_EQ(answer(), "上一題：" + key.question + "　時間到，正確是 " + key.answer);
    EXPECT_EQ(reason(), key.explanation);
    const auto rows = history();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].given, object(chosen + "/Text").component<host::TextLabel>().text);
    EXPECT_EQ(rows[0].category, key.topic);
    EXPECT_EQ(rows[1].outcome, learn::Outcome::TimedOut);
    EXPECT_EQ(rows[1].item, rows[0].item);
}

TEST_F(PanelFeedbackTest, TheRightChoiceIsMarkedRightAndRecordedAsTheKeyedAnswer) {
    load("S2_Stage1");
    frames(2);
    host::Object& panel = panel_on_show();
    const std::string keyed = panel.component<PanelKey>().answer;
    for (const char* letter : {"A", "B", "C", "D"})
        if (host::Object* choice = panel.child(letter); choice && !choice->find_component<WrongChoice>()) {
            click(choice->path());
            // The click may bring another panel on show, so the search stops at the first choice
            // without WrongChoice.
            break;
        }
    frames(1);
    EXPECT_EQ(mark(), "✓ 答對");
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].given, keyed);
    EXPECT_EQ(history()[0].outcome, learn::Outcome::Right);
}

TEST_F(FeedbackTest, ASelfCheckCounterWithoutQuestionsRecordsNothing) {
    load("S2_Stage1_1");
    frames(1);
    load("S2_Panel_Count");
    frames(1);
    click("Canvas/Q1/Right");
    click("Canvas/Q1/Wrong");
    EXPECT_TRUE(history().empty());
}

}  // namespace

namespace {

TEST_F(FeedbackTest, TheGameOverResultsPanelCountsTheRunAndShowsItsLastMissFirst) {
    using C = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    const std::string account = C::QuestionTitle, category = C::AssetAccounts;
    int misses = 0;
    // Presses the first three wrong buttons in the order of kCategories. The card stays after each
    // miss, so all of them belong to one account.
    for (const auto& [name, word] : kCategories)
        if (word != category && misses < 3) {
            click(kButtons + name);
            ++misses;
        }
    wait_seconds(21);  // the fourth miss: a time-out
    frames(2);
    ASSERT_EQ(host().scene_name(), "S3_GameOver");
    EXPECT_TRUE(object("Canvas/Results/Panel").active_self());
    EXPECT_EQ(text("Canvas/Results/Panel/Title"), "遊戲結束：本關成績");
    const std::string stats = text("Canvas/Results/Panel/Stats");
    // rfind with position 0 tests only for a beginning, so what follows the accuracy is left open.
    EXPECT_EQ(stats.rfind("答對 0　答錯 3　時間到 1　正確率 0%", 0), 0u) << stats;
    EXPECT_EQ(text("Canvas/Results/Panel/Miss1/Text"),
              account + "（時間到） → 正確：" + category + "。" + classified(account, category));
    // The time-out that ended the stage had no moment on it: the panel gives it first.
    EXPECT_EQ(text("Canvas/Results/Panel/Last"),
              "本關最後一題：" + account + "　× 時間到，正確是 " + category + "。" + classified(account, category));
    EXPECT_EQ(text("Canvas/Results/Panel/Categories"), "各類正確率：" + category + " 0%　");
    click("Canvas/Results/Panel/Again");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S2_Stage1_1");
    // The history command reads the same rows.
    const std::string reply = control("history 2");
    EXPECT_NE(reply.find("\"outcome\":\"timeout\""), std::string::npos) << reply;
    // Four misses, but all on one account, so a single item waits for review.
    EXPECT_NE(reply.find("\"waiting\":1"), std::string::npos) << reply;
}

TEST_F(FeedbackTest, TheResultsPanelStaysHiddenWithoutARunAndAClearKeepsTheStagesProgress) {
    load("S4_StageClear");
    frames(1);
    EXPECT_FALSE(object("Canvas/Results/Panel").active_self());
    load("S2_Stage1_1");
    frames(1);
    // One right answer out of one gives the 100 % checked below; loading the clear scene is what
    // marks the stage as cleared.
    click(button_for(QuestionDataControllerS1L1_01::AssetAccounts));
    load("S4_StageClear");
    frames(1);
    EXPECT_EQ(text("Canvas/Results/Panel/Title"), "過關！本關成績");
    const auto progress = learn::history().progress();
    EXPECT_TRUE(progress.at("S2_Stage1_1").cleared);
    EXPECT_EQ(progress.at("S2_Stage1_1").best_accuracy, 100);
    click("Canvas/Results/Panel/Next");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S2_Stage1_2");
}

TEST_F(FeedbackTest, TheResultsPanelLeadsToTheReviewOfTheRunsMisses) {
    load("S2_Stage1_2");
    frames(1);
    wait_seconds(21);
    // One miss does not end the stage, so the game-over scene is loaded by hand; the run has to
    // outlast that change of scene.
    load("S3_GameOver");
    frames(1);
    click("Canvas/Results/Panel/Review");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S5_Review");
    EXPECT_EQ(text("Canvas/Count"), "還有 1 題");
}

}  // namespace
