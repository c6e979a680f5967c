// Both entry stages played end to end through the automation commands alone, with a fixed
// seed: the right sides are read from the table rows the controller holds, as a test session
// driving the real binary would.
#include <gtest/gtest.h>

#include <map>

#include "entry/entry_fixture.h"
#include "host/value.h"

namespace {

// Builds on GameTest and not on EntryTest, so paths, rows and right sides are worked out here from
// command replies instead of the fixture's direct access to components.
class EntryPlayTest : public test::GameTest {
protected:
    // Sends one command and returns its parsed reply. A reply whose ok is false fails the test
    // without ending it, and the message shows both the command and the reply.
    host::Value ask(const std::string& command) {
        const host::Value reply = host::Value::parse_json(control(command));
        EXPECT_TRUE(reply.find("ok")->as_bool()) << command << ": " << reply.to_json();
        return reply;
    }
    // The member is copied out of the reply before the temporary reply is destroyed.
    host::Value value(const std::string& command) { return *ask(command).find("value"); }
    int number(const std::string& command) { return static_cast<int>(value(command).as_int()); }
    // Asking for zero frames returns the current scene name without moving the game on.
    std::string scene() { return ask("frame 0").find("scene")->as_string(); }

    struct Line {
        std::string account;
        std::string side;
    };
    // The rows of the stage's table by number, from the controller's row list.
    std::map<int, std::vector<Line>> rows(const test::EntryStage& stage) {
        // The two controllers keep their rows under different field names.
        const std::string field = stage.lines == 2 ? "Project_001Data" : "Stage3_Level2Data";
        std::map<int, std::vector<Line>> out;
        const host::Value list = value("field Canvas/Entry " + stage.controller + " " + field);
        for (const host::Value& row : list.as_array()) {
            std::vector<Line> lines;
            for (int n = 1; n <= stage.lines; ++n) {
                const std::string k = "_0" + std::to_string(n);
                lines.push_back({row.find("item" + k)->as_string(), row.find("status" + k)->as_string()});
            }
            // Keyed by the row's own number, because f_QuestionNumber holds that number and not a
            // place in the list.
            out[static_cast<int>(row.find("no")->as_int())] = lines;
        }
        return out;
    }
    std::string home(const test::EntryStage& stage, int n) {
        const std::string field = "Canvas/Lines/AnswerField_0" + std::to_string(n);
        if (stage.lines == 4 && n == 4) return "Canvas/Lines/Parent_Cell04";
        return field + "/Parent_Cell0" + std::to_string(n);
    }
    // Valid only while the chip is at home. Between entries this relies on the closing window
    // having put the chips back.
    std::string chip_at_home(const test::EntryStage& stage, int n) {
        return home(stage, n) + "/Children_Money0" + std::to_string(n);
    }
    std::string cell(int n, const std::string& side) {
        return "Canvas/Lines/AnswerField_0" + std::to_string(n) + "/" + side + "_Cell0" + std::to_string(n);
    }
    static std::string other(const std::string& side) { return side == "J" ? "D" : "J"; }
    void drag(const std::string& from, const std::string& to) { ask("drag \"" + from + "\" \"" + to + "\""); }

    struct Played {
        int wrong_entries = 0;
        int entries_without_fourth_line = 0;
    };
    // Plays ten entries, every fourth one with line 1 on the wrong side.
    Played play_to_stage_clear(const test::EntryStage& stage) {
        // Plays by reading the question number, dragging each chip from home to its cell, running
        // a frame and closing the window. It must start right after the stage was loaded, with the
        // chips at home and no entry scored.
        Played played;
        const auto table = rows(stage);
        for (int entry = 1; entry <= 10; ++entry) {
            // Read again for every entry, since closing the window draws another question.
            const int no = number("static " + stage.controller + " f_QuestionNumber");
            const std::vector<Line>& lines = table.at(no);
            // Entries 4 and 8 are wrong. Two misses stay below the fourth one, which would end the
            // stage in game over.
            const bool wrong = entry % 4 == 0;
            int drags = 0;
            for (int n = 1; n <= stage.lines; ++n) {
                // The hidden row offers nothing to drag, and the entry must be scored on the
                // remaining three lines.
                if (lines[n - 1].account == "無") {
                    EXPECT_FALSE(ask("object Canvas/Lines/AnswerField_04").find("visible")->as_bool());
                    ++played.entries_without_fourth_line;
                    continue;
                }
                const std::string& side = lines[n - 1].side;
                drag(chip_at_home(stage, n), cell(n, wrong && n == 1 ? other(side) : side));
                ++drags;
            }
            // The verdicts and the score are worked out in a frame, not by the drop itself.
            ask("frame 1");
            if (wrong) ++played.wrong_entries;
            // The frame that scores the tenth entry also loads the stage-clear scene.
            if (entry == 10) break;
            EXPECT_EQ(number("field Canvas/Entry " + stage.scorer + " AnsFrequency"), entry) << drags << " lines placed";
            // Misses add up over the stage: 1 from entry 4 on, 2 from entry 8 on.
            EXPECT_EQ(number("field Canvas/HP HPPoint bad_point"), played.wrong_entries) << "entry " << entry;
            // The click sends the chips home and draws the next question; the frame after it lets
            // the judges see the chips there before the next drags.
            ask("click Canvas/NextQuestion/Panel/NextButton");
            ask("frame 1");
        }
        return played;
    }
};

TEST_F(EntryPlayTest, TwoLineStageIsPlayedToStageClearByDraggingTheChips) {
    ask("load " + test::kTwoLine.scene);
    ask("frame 1");
    // Taken before play, so that only the gain is checked and the starting score does not matter.
    const int score = number("setting score");
    const Played played = play_to_stage_clear(test::kTwoLine);
    EXPECT_EQ(scene(), "S4_StageClear");
    EXPECT_EQ(played.wrong_entries, 2);
    // Ten entries less the wrong ones, 4 and 8, leave 8 points; the saved setting and V's x must
    // agree on it.
    EXPECT_EQ(number("setting score"), score + 8);
    EXPECT_EQ(number("static V x"), score + 8);
}

TEST_F(EntryPlayTest, FourLineStageIsPlayedToStageClearAndAnEntryWithoutAFourthLineScoresOnThree) {
    ask("load " + test::kFourLine.scene);
    ask("frame 1");
    const Played played = play_to_stage_clear(test::kFourLine);
    EXPECT_EQ(scene(), "S4_StageClear");
    // Without this check a draw of four-line entries alone would pass and leave the three-line
    // case unplayed.
    EXPECT_GT(played.entries_without_fourth_line, 0) << "the fixed seed draws three-line entries";
    EXPECT_EQ(played.wrong_entries, 2);
}

TEST_F(EntryPlayTest, TimeUpInTheTwoLineStageDrawsANewQuestionAndLeavesThePlacedChip) {
    ask("load " + test::kTwoLine.scene);
    ask("frame 1");
    const auto table = rows(test::kTwoLine);
    const int before = number("static QuestionDataController f_QuestionNumber");
    const std::string side = table.at(before)[0].side;
    drag(chip_at_home(test::kTwoLine, 1), cell(1, side));
    // The length is read from the component, so the test follows the scene's setting. The wait is
    // one second longer: a value of 30 gives 31.
    const int seconds = number("field Canvas/Quiz CountDownTime SecCountDown");
    ask("wait " + std::to_string(seconds + 1));
    EXPECT_TRUE(ask("object Canvas/TimeUpPanel").find("visible")->as_bool());
    EXPECT_EQ(number("field Canvas/HP HPPoint bad_point"), 1);
    // Long enough for the panel to count its closing frames; the new question is drawn when it
    // closes.
    ask("frame 60");
    EXPECT_FALSE(ask("object Canvas/TimeUpPanel").find("visible")->as_bool());
    const int after = number("static QuestionDataController f_QuestionNumber");
    EXPECT_NE(after, before);
    // The chip is looked up by its path inside the cell, so the command succeeds only if the chip
    // is still there.
    EXPECT_EQ(ask("object \"" + cell(1, side) + "/Children_Money01\"").find("parent")->as_string(), cell(1, side));
    // The title label is rewritten in a frame, so one more is run after the draw before the texts
    // are compared.
    ask("frame 1");
    std::string title;
    const host::Value list = value("field Canvas/Entry QuestionDataController Project_001Data");
    for (const host::Value& row : list.as_array())
        if (row.find("no")->as_int() == after) title = row.find("questiontitle")->as_string();
    EXPECT_EQ(ask("object Canvas/QuestionCard/QuestionTitle").find("text")->as_string(), title);
}

}  // namespace
