// Playing by keys alone, through the automation's `key NAME`: answer keys in the order shown,
// a focus ring that Tab moves over what can be pressed now, Enter / Space to press, P to pause,
// Escape to close the top dialog or, on a stage, to ask before leaving. The same keys on every
// screen type: the card stages, the entry stages, the panel quizzes, 自己做分錄, 模擬考, 錯題重練
// and the stage selection's dialogs.
#include <gtest/gtest.h>

#include <map>

#include "exam/mock_exam.h"
#include "flow/counters.h"
#include "host/host.h"
#include "host/keys.h"
#include "host/value.h"
#include "quiz/classification_quiz.h"
#include "review/review.h"
#include "support/game_fixture.h"

namespace {

class KeysTest : public test::GameTest {
protected:
    void key(const std::string& name) {
        const std::string reply = control("key " + name);
        ASSERT_NE(reply.find("\"ok\":true"), std::string::npos) << reply;
    }
    std::string focused() {
        const host::Object* o = host().focused();
        return o ? o->path() : "";
    }
    bool showing(const std::string& path) { return host().find(path).active_in_hierarchy(); }
    // Tabs until the focus is on path; false when a whole round never reaches it.
    bool tab_to(const std::string& path) {
        for (int i = 0; i < 60; ++i) {
            key("Tab");
            if (focused() == path) return true;
        }
        return false;
    }
};

TEST_F(KeysTest, TheClassificationStageIsClearedWithTheNumberKeysAlone) {
    const std::map<std::string, std::string> number_of = {
        {"資產", "1"}, {"負債", "2"}, {"權益", "3"}, {"收入", "4"}, {"費用", "5"}};
    load("S2_Stage1_1");
    frames(1);
    for (int i = 0; i < 10; ++i) {
        key(number_of.at(QuestionDataControllerS1L1_01::AssetAccounts));
        frames(1);
    }
    frames(1);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_EQ(V::x, 10);
}

TEST_F(KeysTest, TabMovesTheFocusOnlyOverWhatCanBePressedAndEnterPressesIt) {
    load("S2_Stage2_1");
    frames(1);
    ASSERT_TRUE(tab_to("Canvas/Question/AnswerBar/AnswerButton/Left"));
    key("ShiftTab");
    key("Tab");
    EXPECT_EQ(focused(), "Canvas/Question/AnswerBar/AnswerButton/Left");
    key("P");
    EXPECT_TRUE(object("Canvas/Pause/Menu").active_self());
    // Under the pause menu the stage's buttons are out of reach of the ring and of their keys.
    for (int i = 0; i < 8; ++i) {
        key("Tab");
        EXPECT_EQ(focused().rfind("Canvas/Pause/Menu/", 0), 0u) << focused();
    }
    host().log().take_new_lines();
    key("Left");
    EXPECT_EQ(host().log().take_new_lines().size(), 0u) << "no answer under the pause menu";
    ASSERT_TRUE(tab_to("Canvas/Pause/Menu/Resume"));
    key("Enter");
    EXPECT_FALSE(object("Canvas/Pause/Menu").active_self());
    EXPECT_EQ(host().time_scale(), 1.0f);
}

TEST_F(KeysTest, EscapeClosesTheSettingsPageThenThePauseMenu) {
    load("S2_Stage1_2");
    frames(1);
    key("P");
    key("Tab");
    ASSERT_TRUE(tab_to("Canvas/Pause/Menu/OpenSettings"));
    key("Space");
    EXPECT_TRUE(object("Canvas/Pause/Menu/Settings").active_self());
    key("Escape");
    EXPECT_FALSE(object("Canvas/Pause/Menu/Settings").active_self());
    EXPECT_TRUE(object("Canvas/Pause/Menu").active_self());
    key("Escape");
    EXPECT_FALSE(object("Canvas/Pause/Menu").active_self());
}

TEST_F(KeysTest, APanelQuestionIsAnsweredByTheNumberOfItsChoice) {
    load("S2_Panel_Basic");
    frames(1);
    const int before = V::x;
    const std::string panel = "Canvas/Panels/Q" + std::to_string(static_cast<int>(
        host::Value::parse_json(control("field Canvas/Quiz rannnS2 RanNum")).find("value")->as_int()));
    int right = 0;
    for (const char* choice : {"A", "B", "C", "D"}) {
        ++right;
        const auto& calls = component<host::Button>(panel + "/" + choice).calls;
        if (!calls.empty() && calls[0].routine == "ToQ") break;
    }
    key(std::to_string(right));
    EXPECT_EQ(V::x, before + 1);
}

// Every scene with a countdown or a clock, each type of stage among them.
const char* const kTimedScenes[] = {"S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1", "S2_Stage2_2", "S2_Stage3_1",
                                    "S2_Stage3_2", "S2_Stage3_3", "S2_Stage1", "S2_Panel_Basic", "S2_Panel_Entry",
                                    "S2_Panel_Mix", "S2_Topic_1", "S2_Topic_13", "S2_MockExam"};

TEST_F(KeysTest, OnEveryTimedScreenPPausesAndEscapeAsksBeforeLeaving) {
    for (const char* scene : kTimedScenes) {
        SCOPED_TRACE(scene);
        load(scene);
        frames(1);
        key("P");
        EXPECT_TRUE(showing("Canvas/Pause/Menu"));
        EXPECT_EQ(host().time_scale(), 0.0f);
        key("P");
        EXPECT_FALSE(showing("Canvas/Pause/Menu"));
        EXPECT_EQ(host().time_scale(), 1.0f);

        // Escape asks; Escape again, or Enter (the question's default), stays in the stage as it was.
        for (const char* stay : {"Escape", "Enter"}) {
            key("Escape");
            ASSERT_TRUE(showing("Canvas/Pause/LeaveQuestion"));
            EXPECT_EQ(host().time_scale(), 0.0f) << "the countdown holds while it asks";
            key(stay);
            EXPECT_FALSE(showing("Canvas/Pause/LeaveQuestion"));
            EXPECT_EQ(host().time_scale(), 1.0f);
            frames(1);
            EXPECT_EQ(host().scene_name(), scene);
        }
        // Asked on the pause menu, the question goes and the menu stays.
        key("P");
        key("Escape");
        EXPECT_FALSE(showing("Canvas/Pause/Menu")) << "Escape closes the menu first";
        key("Escape");
        ASSERT_TRUE(showing("Canvas/Pause/LeaveQuestion"));
        ASSERT_TRUE(tab_to("Canvas/Pause/LeaveQuestion/Leave"));
        key("Enter");
        frames(1);
        EXPECT_EQ(host().scene_name(), "S0_Menu");
    }
}

TEST_F(KeysTest, TheQuestionSaysWhatLeavingCosts) {
    load("S2_Stage2_1");
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Pause/LeaveQuestion/Title").text, "離開這一關？");
    EXPECT_EQ(component<host::TextLabel>("Canvas/Pause/LeaveQuestion/Note").text, "這一關的進度不會保留");
    // The paper is kept: the exam's question says so instead.
    load("S2_MockExam");
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Pause/LeaveQuestion/Note").text, "作答與剩餘時間會保留，下次可接著寫");
}

TEST_F(KeysTest, TheFirstTabOnAStageNeverLandsOnAnAnswer) {
    for (const char* scene : kTimedScenes) {
        SCOPED_TRACE(scene);
        load(scene);
        frames(1);
        EXPECT_EQ(host().focused(), nullptr);
        key("Tab");
        const host::Object* o = host().focused();
        ASSERT_NE(o, nullptr);
        const auto* shortcut = o->find_component<host::KeyShortcut>();
        for (const char* answer_key : {"1", "A", "Left", "Right"})
            EXPECT_FALSE(shortcut && shortcut->names(answer_key)) << o->path();
        EXPECT_FALSE(o->find_component<host::DragItem>() || o->find_component<host::DropCell>()) << o->path();
        EXPECT_FALSE(o->find_component("ExamTarget") || o->find_component("ComposeTarget")) << o->path();
    }
}

TEST_F(KeysTest, APressOfThePointerHidesTheRingAndTabBringsItBack) {
    load("S2_Stage1_1");
    frames(1);
    ASSERT_TRUE(tab_to("Canvas/Question/AnswerBar/AnswerButton/Asset"));
    EXPECT_TRUE(host().focus_shown());
    control("click Canvas/Money");  // a press on no control
    EXPECT_FALSE(host().focus_shown());
    const int before = V::x;
    key("Enter");  // a hidden ring is not pressed
    frames(1);
    EXPECT_EQ(V::x, before);
    key("Tab");
    EXPECT_TRUE(host().focus_shown());
    // An answer by the ring: the next card opens with no ring on any of its answers.
    ASSERT_TRUE(tab_to("Canvas/Question/AnswerBar/AnswerButton/Asset"));
    key("Enter");
    frames(1);
    EXPECT_EQ(host().focused(), nullptr);
    EXPECT_FALSE(host().focus_shown());
}

TEST_F(KeysTest, TheEntryWindowsDefaultIsNextQuestionByEnterSpaceOrEscape) {
    for (const char* closer : {"Enter", "Space", "Escape"}) {
        SCOPED_TRACE(closer);
        load("S2_Stage3_1");
        frames(1);
        // Both lines placed by the ring: an item, then a cell of its row.
        for (const char* line : {"1", "2"}) {
            const std::string row = std::string("Canvas/Lines/AnswerField_0") + line;
            ASSERT_TRUE(tab_to(row + "/Parent_Cell0" + line + "/Children_Money0" + line)) << focused();
            key("Enter");
            ASSERT_TRUE(tab_to(row + "/J_Cell0" + line));
            key("Enter");
            frames(1);
        }
        frames(1);
        ASSERT_TRUE(showing("Canvas/NextQuestion"));
        key(closer);
        frames(1);
        EXPECT_FALSE(showing("Canvas/NextQuestion"));
        EXPECT_EQ(host().scene_name(), "S2_Stage3_1");
    }
}

TEST_F(KeysTest, TheNumberAndLetterKeysAnswerAPanelQuestionAndTheExam) {
    for (const char* letters : {"1234", "ABCD"}) {
        load("S2_Panel_Basic");
        frames(1);
        const int before = V::x;
        const std::string panel = "Canvas/Panels/Q" + std::to_string(static_cast<int>(
            host::Value::parse_json(control("field Canvas/Quiz rannnS2 RanNum")).find("value")->as_int()));
        int right = 0;
        for (int i = 0; i < 4; ++i) {
            const auto& calls = component<host::Button>(panel + "/" + "ABCD"[i]).calls;
            if (!calls.empty() && calls[0].routine == "ToQ") right = i;
        }
        key(std::string(1, letters[right]));
        EXPECT_EQ(V::x, before + 1) << letters;
    }
    load("S2_MockExam");
    frames(1);
    MockExam& exam = component<MockExam>("Canvas/Exam");
    key("C");
    key("Right");
    key("2");
    key("Right");
    key("Left");
    frames(1);
    EXPECT_EQ(exam.Current, 1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/List/Progress").text.rfind("已作答 2 / ", 0), 0u)
        << component<host::TextLabel>("Canvas/List/Progress").text;
    // The hand-in question: Escape (its default) goes back to the paper.
    click("Canvas/HandIn");
    frames(1);
    ASSERT_TRUE(showing("Canvas/Confirm"));
    key("Escape");
    EXPECT_FALSE(showing("Canvas/Confirm"));
    EXPECT_FALSE(showing("Canvas/Pause/LeaveQuestion"));
}

TEST_F(KeysTest, ReviewTakesTheKeysOfTheStageItReviews) {
    // One miss on each of the two card stages.
    load("S2_Stage1_1");
    frames(1);
    const std::map<std::string, std::string> number_of = {
        {"資產", "1"}, {"負債", "2"}, {"權益", "3"}, {"收入", "4"}, {"費用", "5"}};
    key(number_of.at(QuestionDataControllerS1L1_01::AssetAccounts) == "1" ? "2" : "1");
    frames(1);
    load("S2_Stage2_1");
    frames(1);
    key("Left");
    frames(1);
    key("Right");
    frames(1);
    load("S5_Review");
    frames(1);
    ReviewSession& review = component<ReviewSession>("Canvas/Review");
    for (int i = 0; i < 3 && review.answered < 2; ++i) {
        const int before = review.answered;
        key(showing("Canvas/CardForm") ? "3" : "Left");
        frames(1);
        EXPECT_EQ(review.answered, before + 1);
    }
}

TEST_F(KeysTest, OnTheStageSelectionEscapeClosesTheShopAndTheModesBeforeLeaving) {
    load("S1_Stage1");
    frames(1);
    for (const char* opener : {"Canvas/Shop", "Canvas/Modes"}) {
        SCOPED_TRACE(opener);
        click(opener);
        frames(1);
        const std::string panel = std::string(opener) == "Canvas/Shop" ? "Canvas/MoneyPanel" : "Canvas/ModesPanel";
        ASSERT_TRUE(showing(panel));
        key("Escape");
        frames(1);
        EXPECT_FALSE(showing(panel));
        EXPECT_EQ(host().scene_name(), "S1_Stage1");
    }
    key("Escape");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Menu");
    key("Escape");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Menu") << "nothing further back than the main menu";
}

}  // namespace
