// Playing by keys alone, through the automation's `key NAME`: answer keys in the order shown,
// a focus ring that Tab moves over what can be pressed now, Enter / Space to press, P to pause.
#include <gtest/gtest.h>

#include <map>

#include "flow/counters.h"
#include "host/value.h"
#include "quiz/classification_quiz.h"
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

}  // namespace
