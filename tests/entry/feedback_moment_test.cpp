// The moment after an answer on every stage type: the strip and its mark speak of the question
// answered (never of the next one, which may already be on show), they cover no control of
// any stage scene, their words stand 20 px or more, and 看完解析再繼續 holds the stage until 繼續.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "entry/entry_fixture.h"
#include "feedback/answer_feedback.h"
#include "flow/player_settings.h"
#include "host/clock.h"
#include "host/host.h"
#include "host/settings.h"
#include "host/text_fit.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"
#include "timed/countdown.h"
#include "timed/panel_key.h"
#include "timed/panel_quiz.h"
#include "timed/wrong_choice.h"

namespace {

// The classification and direction stages share this path; a test appends the button's name.
const std::string kButtons = "Canvas/Question/AnswerBar/AnswerButton/";

// Finds the stages by searching the scene files for the quoted component name, so a new stage with
// feedback is covered without being listed. The names are sorted because a directory is read in no
// fixed order.
std::vector<std::string> stage_scenes() {
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(test::real_resources() / "scenes")) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("\"AnswerFeedback\"") != std::string::npos) names.push_back(file.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Edges that only touch do not overlap: a control ending at y 600 and a strip starting at 600 are
// apart.
bool overlap(const host::Rect& a, const host::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// A dialog over the whole stage (the pause menu, an entry's result window, the explanation):
// its controls are not the stage's while it shows, and the stage's are out of reach.
bool in_dialog(const host::Object* o) {
    for (; o; o = o->parent()) {
        if (o->name() == "Feedback" || o->name() == "Pause") return true;
        const host::Image* shade = o->find_component<host::Image>();
        // Takes a picture of at least the stage's size that catches clicks as the sign of a
        // dialog. One that lets clicks through, such as a plain background, does not count, and
        // neither does the root, which has no parent.
        if (o->parent() && shade && shade->raycast && o->size().x >= 1280 && o->size().y >= 720) return true;
    }
    return false;
}

bool is_control(const host::Object& o) {
    return o.find_component<host::Button>() || o.find_component<host::DropCell>() || o.find_component<host::DragItem>();
}

// Reads the strip and compares it with the newest record of the learning history. The history
// tells which question was answered, while the stage may already show the next one.
class FeedbackMomentTest : public test::EntryTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    std::string mark() { return text("Canvas/Feedback/Mark/Text"); }
    std::string answer() { return text("Canvas/Feedback/Strip/Answer"); }
    std::string reason() { return text("Canvas/Feedback/Strip/Reason"); }
    // With nothing recorded, at(0) throws and fails the test instead of reading a record that is
    // not there.
    learn::AnswerRecord last() { return learn::history().recent(1).at(0); }
    // The answered question's first words, as the strip names it (a long one is cut short).
    static std::string opening(const std::string& question) { return question.substr(0, std::min<std::size_t>(12, question.size())); }

    // Call it after the frame that follows an answer or a time-out, while that question is still
    // the newest in the history. It checks the strip's opening words, the mark for the outcome,
    // the expected answer and the fit of both texts.
    void expect_names_the_answered(const char* what) {
        const learn::AnswerRecord a = last();
        const std::string line = answer();
        SCOPED_TRACE(std::string(what) + ": " + line);
        // A match at position 0 means that the strip begins with these words; the same words
        // further along would not pass.
        EXPECT_EQ(line.rfind("上一題：" + opening(a.question), 0), 0u);
        if (a.outcome == learn::Outcome::Right) {
            EXPECT_EQ(mark(), "✓ 答對");
        } else {
            EXPECT_EQ(mark(), a.outcome == learn::Outcome::Wrong ? "× 答錯" : "× 時間到");
            // An entry has no single answer word to name. Its correct lines are given in the
            // reason instead, which the entry test checks.
            if (a.kind != learn::QuestionKind::Entry) {
                EXPECT_NE(line.find("正確是 " + a.expected), std::string::npos);
            }
        }
        EXPECT_FALSE(reason().empty());
        for (const char* path : {"Canvas/Feedback/Strip/Answer", "Canvas/Feedback/Strip/Reason"}) {
            const host::TextLabel& words = component<host::TextLabel>(path);
            // Measures the real words in their real box at 20 pixels, so a long account name that
            // would have to shrink further fails.
            EXPECT_TRUE(host::text_fits(words.text, words.object().rect(), 20)) << path << ": " << words.text;
        }
    }

    // Asks the quiz for its current number each time, because an answer changes which panel is on
    // show.
    std::string panel_path() {
        return "Canvas/Panels/Q" + std::to_string(component<rannn>("Canvas/Quiz").RanNum);
    }
    // The right choice is the one without a WrongChoice component. With false the first wrong
    // letter is returned, and an empty path if none matches.
    std::string panel_choice(bool right) {
        for (const char* letter : {"A", "B", "C", "D"}) {
            const std::string path = panel_path() + "/" + letter;
            if ((object(path).find_component<WrongChoice>() == nullptr) == right) return path;
        }
        return "";
    }
};

TEST_F(FeedbackMomentTest, NoFeedbackObjectCoversAControlOnAnyStageSceneAndItsWordsStandTwentyPixels) {
    const std::vector<std::string> scenes = stage_scenes();
    // Without a lower bound a failed search would leave the loop empty and the test would pass
    // unseen.
    ASSERT_GE(scenes.size(), 20u);
    for (const std::string& scene : scenes) {
        load(scene);
        frames(1);
        SCOPED_TRACE(scene);
        const host::Rect strip = object("Canvas/Feedback/Strip").rect();
        const host::Rect mark = object("Canvas/Feedback/Mark").rect();
        // Two opposite corners inside are enough for a rectangle. One is taken off so that the
        // last pixel of the mark is tested, not the one after it.
        EXPECT_TRUE(strip.contains(mark.x, mark.y) && strip.contains(mark.x + mark.w - 1, mark.y + mark.h - 1))
            << "the mark stands in the strip";
        EXPECT_LE(strip.y + strip.h, 720.0f);
        for (const char* label : {"Canvas/Feedback/Strip/Answer", "Canvas/Feedback/Strip/Reason"}) {
            const host::TextLabel& words = component<host::TextLabel>(label);
            // A label that may shrink is judged by its smallest size: 24 with a minimum of 18
            // fails, while 24 with no minimum counts as 24.
            EXPECT_GE(std::min(words.size, words.min_size > 0 ? words.min_size : words.size), 20.0f) << label;
        }
        int controls = 0;
        for (const host::Object* o : host().all_objects()) {
            if (!is_control(*o) || in_dialog(o)) continue;
            ++controls;
            EXPECT_FALSE(overlap(o->rect(), strip)) << o->path() << " lies under the strip";
        }
        // Shows that the filter left something to check; a scene whose controls all counted as
        // dialog parts would otherwise pass.
        EXPECT_GT(controls, 0);
    }
}

TEST_F(FeedbackMomentTest, OnTheCardStagesTheStripNamesTheAnsweredCard) {
    using C2 = QuestionDataControllerS2L1_01;
    load("S2_Stage2_1");
    frames(1);
    // The card asks for an increase when f_HorL is 1 and for a decrease otherwise, and each has
    // its own flag, true for debit. It must be read before the click, which brings the next card.
    const bool debit = C2::f_HorL == 1 ? C2::HigherStatusBool : C2::LowerStatusBool;
    click(kButtons + (debit ? "Left" : "Right"));
    frames(1);
    expect_names_the_answered("direction, right");
    // Read again, because the second card has its own account and direction.
    const bool next_debit = C2::f_HorL == 1 ? C2::HigherStatusBool : C2::LowerStatusBool;
    click(kButtons + (next_debit ? "Right" : "Left"));
    frames(1);
    expect_names_the_answered("direction, wrong");
    // The limit is 20 seconds, and the countdown starts one above it, so it takes 21 ticks to run
    // out.
    wait_seconds(21);
    // A time-out keeps the card on show: the strip says so and holds the answer back.
    EXPECT_EQ(mark(), "× 時間到");
    EXPECT_EQ(answer(), "時間到！");

    using C1 = QuestionDataControllerS1L1_01;
    load("S2_Stage1_1");
    frames(1);
    // Kept from before the clicks, since the right answer replaces the card.
    const std::string account = C1::QuestionTitle;
    const std::string category = C1::AssetAccounts;
    const std::vector<std::pair<std::string, std::string>> buttons = {
        {"Asset", "資產"}, {"Liability", "負債"}, {"Equity", "權益"}, {"Revenue", "收入"}, {"Expense", "費用"}};
    // Presses the first category that is not the card's own, then stops, so just one wrong try is
    // made.
    for (const auto& [name, words] : buttons)
        if (words != category) {
            click(kButtons + name);
            frames(1);
            // The card stays for another try: the strip says only what it is not.
            EXPECT_EQ(answer(), account + "不是" + words);
            EXPECT_EQ(answer().find(category), std::string::npos);
            break;
        }
    // One name matches, so this is a single click on the card that stayed.
    for (const auto& [name, words] : buttons)
        if (words == category) click(kButtons + name);
    frames(1);
    expect_names_the_answered("classification, right");
    EXPECT_NE(answer().find(account), std::string::npos);
}

TEST_F(FeedbackMomentTest, OnThePanelsAWrongChoiceKeepsTheAnswerBackUntilTheQuestionEnds) {
    for (const char* scene : {"S2_Stage1", "S2_Topic_1"}) {
        load(scene);
        frames(2);
        SCOPED_TRACE(scene);
        // Finds the question by which panel is active, which works the same in both scenes. It is
        // asked again for each use, because a right answer switches panels.
        const auto quiz_panel = [&] {
            for (host::Object* p : object("Canvas/Panels").children())
                if (p->active_self()) return p->path();
            return std::string();
        };
        const auto choice = [&](bool right) {
            for (const char* letter : {"A", "B", "C", "D"}) {
                const std::string path = quiz_panel() + "/" + letter;
                if ((object(path).find_component<WrongChoice>() == nullptr) == right) return path;
            }
            return std::string();
        };
        // The text is kept so that it can be told apart from the question shown after the right
        // answer.
        const std::string question = object(quiz_panel()).component<PanelKey>().question;
        click(choice(false));
        frames(1);
        EXPECT_EQ(mark(), "× 答錯");
        // The panel stays open for another try, so naming the right answer now would give it away.
        EXPECT_EQ(answer().find("正確"), std::string::npos) << answer();
        EXPECT_NE(answer().find("不對"), std::string::npos);
        click(choice(true));
        frames(1);
        expect_names_the_answered("panel, right after a wrong choice");
        // The record belongs to the question that was answered, although another panel is already
        // active.
        EXPECT_EQ(last().question, question);
        EXPECT_NE(object(quiz_panel()).component<PanelKey>().question, question) << "the next question is on show";
        // Ten and twenty seconds are the limits of the two scenes, with one tick more to reach
        // zero.
        wait_seconds(scene == std::string("S2_Stage1") ? 11 : 21);
        expect_names_the_answered("panel, time-out");
    }
}

TEST_F(FeedbackMomentTest, OnTheEntryStagesTheStripNamesTheScoredOrTimedOutEntry) {
    for (const test::EntryStage* stage : {&test::kTwoLine, &test::kFourLine}) {
        enter(*stage);
        SCOPED_TRACE(stage->scene);
        // One entry answered right, one wrong and one left to run out, in the same stage. The
        // windows between them must be closed, since time stands still and nothing is scored while
        // one is open.
        answer_right();
        frames(1);
        expect_names_the_answered("entry, right");
        close_window();
        answer_with_wrong_lines({1});
        frames(1);
        expect_names_the_answered("entry, wrong");
        EXPECT_NE(reason().find("正確分錄："), std::string::npos);
        close_window();
        // The close before this set the countdown back to its start, so the whole limit has to
        // pass: 30 seconds on two lines, 45 on four, and one tick more.
        wait_seconds(stage->lines == 2 ? 31 : 46);
        expect_names_the_answered("entry, time-out");
    }
}

class ExplainTest : public FeedbackMomentTest {
protected:
    // Reads all the settings, changes one and writes them back, so the others keep their values.
    // The tests call it before loading the stage.
    void explain_on() {
        flow::PlayerSettings s = flow::PlayerSettings::read();
        s.explain_after_answer = true;
        s.write();
    }
    bool explaining() { return object("Canvas/Feedback/Explain").active_self(); }
};

TEST_F(ExplainTest, IsOffByDefaultAndTheStageGoesOnAtOnce) {
    load("S2_Stage2_1");
    frames(1);
    // The side is left to chance: whether the answer is right or wrong, the stage must not be
    // held.
    click(kButtons + "Left");
    frames(1);
    EXPECT_FALSE(explaining());
    EXPECT_EQ(host::time_scale(), 1.0f);
}

TEST_F(ExplainTest, OnItHoldsTheStageWithTheAnsweredQuestionUntilContinue) {
    explain_on();
    using C2 = QuestionDataControllerS2L1_01;
    load("S2_Stage2_1");
    frames(1);
    const bool debit = C2::f_HorL == 1 ? C2::HigherStatusBool : C2::LowerStatusBool;
    const std::string account = C2::QuestionTitle;
    // Question and account are put together before the click, because the explanation has to show
    // these and not the card drawn next.
    const std::string asked = account + (C2::f_HorL == 1 ? " 增加" : " 減少");
    click(kButtons + (debit ? "Right" : "Left"));  // wrong
    frames(1);
    ASSERT_TRUE(explaining());
    EXPECT_EQ(host::time_scale(), 0.0f) << "the stage's pause holds the countdown";
    EXPECT_EQ(text("Canvas/Feedback/Explain/Question"), "上一題：" + asked);
    EXPECT_EQ(text("Canvas/Feedback/Explain/Mark/Text"), "× 答錯");
    // The first choice is debit and the second credit, whatever the answer. The tick goes to the
    // side that is right, not to the one pressed: for a debit card, Left is ticked although Right
    // was clicked.
    EXPECT_EQ(text("Canvas/Feedback/Explain/Choice1/Text").find(debit ? "✓ 借方" : "× 借方"), 0u);
    EXPECT_EQ(text("Canvas/Feedback/Explain/Choice2/Text").find(debit ? "× 貸方" : "✓ 貸方"), 0u);
    EXPECT_TRUE(object("Canvas/Feedback/Explain/Picture").active_self()) << "a copy of the card";
    EXPECT_NE(text("Canvas/Feedback/Explain/Reason").find(account), std::string::npos) << "the answered card's rule";
    // Read once the explanation is open; five seconds later it must be the same.
    const int held = component<CountDownTime>("Canvas/Quiz").TimeInt;
    wait_seconds(5);
    EXPECT_EQ(component<CountDownTime>("Canvas/Quiz").TimeInt, held);
    // 繼續 by Enter, as the dialog's default.
    control("key Enter");
    frames(1);
    EXPECT_FALSE(explaining());
    EXPECT_EQ(host::time_scale(), 1.0f);
}

TEST_F(ExplainTest, OnItATimeOutAndAPanelChoiceAreExplainedAndClickingContinueGoesOn) {
    explain_on();
    load("S2_Stage1");
    frames(2);
    const std::string right = panel_choice(true);
    // Taken before the click, while this panel is still the current one.
    const std::string keyed = object(panel_path()).component<PanelKey>().answer;
    click(right);
    frames(1);
    ASSERT_TRUE(explaining());
    // The answer may stand in any of the five rows, so the test asks only that one of them has the
    // tick, the answer's words and the note that it was chosen.
    bool marked = false;
    for (int n = 1; n <= 5; ++n)
        marked |= text("Canvas/Feedback/Explain/Choice" + std::to_string(n) + "/Text") == "✓ " + keyed + "　你答對了";
    EXPECT_TRUE(marked);
    click("Canvas/Feedback/Explain/Continue");
    frames(1);
    EXPECT_FALSE(explaining());
    // The countdown runs again only after the explanation is closed, so this wait also shows that
    // clicking its button let time go.
    wait_seconds(11);
    ASSERT_TRUE(explaining()) << "a time-out is explained too";
    EXPECT_EQ(text("Canvas/Feedback/Explain/Mark/Text"), "× 時間到");
    control("key Space");
    frames(1);
    EXPECT_FALSE(explaining());
    // Escape closes the explanation first, as every dialog: it never asks to leave the stage.
    wait_seconds(11);
    ASSERT_TRUE(explaining());
    control("key Escape");
    frames(1);
    EXPECT_FALSE(explaining());
    // Escape must be used up by the explanation; if it also reached the pause menu, the question
    // about leaving would be open now.
    EXPECT_FALSE(object("Canvas/Pause/LeaveQuestion").active_self());
    EXPECT_EQ(host::time_scale(), 1.0f);
}

}  // namespace

namespace {

// Needs only a loaded stage and its labels, so it builds on the general game fixture and not on
// the one for entries.
class FirstPlayTest : public test::GameTest {
protected:
    bool offered() { return object("Canvas/Pause/FirstPlay").active_self(); }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
};

TEST_F(FirstPlayTest, TheFirstStageOpenedOffersTheTimerAndTheExplanationOnceHoldingTheStage) {
    // Makes the save look as if the offer had never been shown; it has to be set before the stage
    // is loaded.
    host::set_setting("first_play_offered", 0);
    load("S2_Stage2_1");
    frames(1);
    ASSERT_TRUE(offered());
    EXPECT_EQ(host::time_scale(), 0.0f) << "the stage waits";
    EXPECT_EQ(text("Canvas/Pause/FirstPlay/TimerStandard/Text"), "✓ 標準");
    EXPECT_EQ(text("Canvas/Pause/FirstPlay/Explain/Text"), "看完解析再繼續：關");
    click("Canvas/Pause/FirstPlay/TimerDouble");
    click("Canvas/Pause/FirstPlay/Explain");
    // The labels change with the click itself, before another frame has run.
    EXPECT_EQ(text("Canvas/Pause/FirstPlay/TimerDouble/Text"), "✓ 2 倍");
    EXPECT_EQ(text("Canvas/Pause/FirstPlay/Explain/Text"), "看完解析再繼續：開");
    // The answer keys do not reach the stage under the offer; Enter starts it.
    control("key 1");
    frames(1);
    // An empty history proves that the key did not answer the card behind the offer.
    EXPECT_TRUE(learn::history().recent(1).empty());
    control("key Enter");
    frames(1);
    EXPECT_FALSE(offered());
    EXPECT_EQ(host::time_scale(), 1.0f);
    // Twice the standard 20 seconds, shown on the question that was already waiting behind the
    // offer.
    EXPECT_EQ(text("Canvas/Timer/Label"), "40") << "the first question shows the chosen time at once";
    EXPECT_EQ(host::setting("timer_mode"), 2);
    EXPECT_TRUE(flow::PlayerSettings::read().explain_after_answer);
    wait_seconds(1);
    // The doubled countdown starts at 41, so its first tick arrives at 40 and the label does not
    // change yet.
    EXPECT_EQ(text("Canvas/Timer/Label"), "40") << "the chosen timer counts at once";
    // A different stage, to show that the offer is remembered for the whole save and not for each
    // stage.
    load("S2_Stage1_1");
    frames(1);
    EXPECT_FALSE(offered()) << "once per save";
}

}  // namespace
