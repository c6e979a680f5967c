// The four card stages played only through the automation protocol, as an outside session would:
// the expected answer is read from the controller's static fields, then the button is clicked.
#include <gtest/gtest.h>

#include <map>

#include "host/value.h"
#include "support/game_fixture.h"

namespace {

const std::string kButtons = "Canvas/Question/AnswerBar/AnswerButton/";

class AutomatedSession : public test::GameTest {
protected:
    host::Value ask(const std::string& command) {
        const host::Value reply = host::Value::parse_json(control(command));
        // An EXPECT, because GoogleTest's ASSERT macros need a void function. A refused command is
        // reported together with its reply, which is still returned.
        EXPECT_TRUE(reply.find("ok")->as_bool()) << command << ": " << reply.to_json();
        return reply;
    }
    host::Value static_value(const std::string& cls, const std::string& field) {
        // find() points into the temporary reply, so the value is copied out before that reply is
        // destroyed at the end of the statement.
        return *ask("static " + cls + " " + field).find("value");
    }
    // Not a plain query: the frame command also runs a frame before it reports the scene.
    std::string scene() { return ask("frame").find("scene")->as_string(); }

    std::string classification_button(const std::string& controller) {
        static const std::map<std::string, std::string> names = {
            {"資產", "Asset"}, {"負債", "Liability"}, {"權益", "Equity"}, {"收入", "Revenue"}, {"費用", "Expense"}};
        // The controller holds the classification in Chinese while the buttons have English object
        // names; at() throws when the text is none of the five.
        return kButtons + names.at(static_value(controller, "AssetAccounts").as_string());
    }
    std::string direction_button(const std::string& controller) {
        // f_HorL selects which of the two flags holds the answer. With f_HorL 1 and
        // HigherStatusBool false the right button is Right; with any other f_HorL, LowerStatusBool
        // decides.
        const bool increase = static_value(controller, "f_HorL").as_int() == 1;
        const bool debit = static_value(controller, increase ? "HigherStatusBool" : "LowerStatusBool").as_bool();
        return kButtons + (debit ? "Left" : "Right");
    }
};

TEST_F(AutomatedSession, ClearsEachCardStageWithTenRightAnswersAndTheCoinsFollow) {
    struct Stage {
        std::string scene, controller;
        bool direction;
    } stages[] = {{"S2_Stage1_1", "QuestionDataControllerS1L1_01", false},
                  {"S2_Stage1_2", "QuestionDataControllerS1L2_01", false},
                  {"S2_Stage2_1", "QuestionDataControllerS2L1_01", true},
                  {"S2_Stage2_2", "QuestionDataControllerS2L2_01", true}};
    // Declared outside the stage loop because the score carries over: the second stage starts at
    // 10 and the fourth ends at 40.
    int coins = 0;
    for (const Stage& s : stages) {
        ask("load " + s.scene);
        ask("frame");
        for (int i = 0; i < 10; ++i) {
            // Worked out anew for each card, since a right answer replaces the static fields it is
            // read from.
            const std::string button = s.direction ? direction_button(s.controller) : classification_button(s.controller);
            ask("click " + button);
            ++coins;
            EXPECT_EQ(static_value("V", "x").as_int(), coins);
            EXPECT_EQ(ask("setting score").find("value")->as_int(), coins);
            if (i == 9) break;  // the next frame loads the stage-clear scene
            ask("frame");
            EXPECT_EQ(ask("object Canvas/Money").find("text")->as_string(), std::to_string(coins));
        }
        // The loop broke off before its last frame; scene() runs that frame, and so the pending
        // load, before it compares.
        EXPECT_EQ(scene(), "S4_StageClear") << s.scene;
    }
}

}  // namespace
