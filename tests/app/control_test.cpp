// The automation control: its answers, its refusals, and the real binary driven through it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/control.h"
#include "host/host.h"
#include "host/null_display.h"
#include "support/game_fixture.h"
#include "support/process.h"
#include "support/timed_stage.h"

namespace {

// One stage shared by the tests below; the object paths, fields and answers they expect depend on
// what it contains.
const char* kStage = test::kTimedStage;

using ControlTest = test::GameTest;

// Only an argument that begins with a quote is read as a JSON string: C/"D" keeps its quotes
// because they come in mid-word, while \t and \" inside a quoted argument are decoded.
TEST_F(ControlTest, ArgumentsSplitOnSpacesWithJsonStringsForSpaces) {
    std::string error;
    EXPECT_EQ(app::Control::split_arguments(R"(drag "Canvas/A b" C/"D")", &error),
              (std::vector<std::string>{"drag", "Canvas/A b", "C/\"D\""}));
    EXPECT_EQ(app::Control::split_arguments(R"(click "tab\tand \"quote\"")", &error),
              (std::vector<std::string>{"click", "tab\tand \"quote\""}));
    // The returned list is ignored; a filled error is what marks the line as refused.
    app::Control::split_arguments(R"(click "open)", &error);
    EXPECT_FALSE(error.empty());
}

// The cases run in order against one loaded stage. A refused load must leave that stage in place,
// because the field case after it still looks for an object under its Canvas.
TEST_F(ControlTest, BadCommandsGetAClearRefusal) {
    write_scene("Stage", kStage);
    control("load Stage");
    // The frame limit is 60 frames × 86400 seconds = 5184000, so 5184001 is the first number
    // refused.
    const std::pair<const char*, const char*> cases[] = {
        {"fly", "unknown command \"fly\""},
        {"frame -3", "N must be a whole number ≥ 0, not \"-3\""},
        {"frame 1 2", "usage: frame [N]"},
        {"frame 5184001", "N must be at most 5184000 (a day of frames)"},
        {"wait soon", "S must be a number of seconds, not \"soon\""},
        {"click Canvas/Nothing", "no object at Canvas/Nothing"},
        {"click Canvas/TimeUp", "Canvas/TimeUp is not active"},
        {"load Nowhere", "no scene named Nowhere"},
        {"load ../../etc/passwd", "no scene named ../../etc/passwd"},
        {"field Canvas/HP HPPoint nothing", "HPPoint has no field nothing"},
        {"static V nothing", "V has no static field nothing"},
        {"screenshot /tmp/x.png", "no display to take a screenshot from"},
        {"click \"unterminated", "unterminated quoted argument"},
        {"key NoSuchKey", "no key named \"NoSuchKey\" (keys: 0-9, A-Z, Left, Right, Up, Down, Tab, ShiftTab, Enter, Space, Backspace, Escape, PageUp, PageDown, WheelUp, WheelDown)"},
        {"key a", "no key named \"a\" (keys: 0-9, A-Z, Left, Right, Up, Down, Tab, ShiftTab, Enter, Space, Backspace, Escape, PageUp, PageDown, WheelUp, WheelDown)"},
        {"", "empty command"},
    };
    for (const auto& [command, error] : cases) {
        std::string escaped;
        // Puts a backslash before each quote, as the JSON reply does, so the table can hold plain
        // text. Nothing else is escaped: a message with a backslash or a control character would
        // need more here.
        for (char c : std::string(error)) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        EXPECT_EQ(control(command), "{\"ok\":false,\"error\":\"" + escaped + "\"}") << command;
    }
}

// A client waits for one answer a line: a blank line and a name with a NUL byte get theirs whole.
TEST_F(ControlTest, EveryLineIsAnsweredWithItsWholeError) {
    std::istringstream in("\n   \nload \"no\\u0000where\"\nquit\n");
    std::ostringstream out;
    host::NullDisplay screen;
    app::Control control(host(), screen);
    control.serve(in, out);
    // Four lines in, four answers out: the empty line, the line of spaces, the failed load and
    // quit.
    EXPECT_EQ(out.str(), "{\"ok\":false,\"error\":\"empty command\"}\n"
                         "{\"ok\":false,\"error\":\"empty command\"}\n"
                         "{\"ok\":false,\"error\":\"no scene named no\\u0000where\"}\n"
                         "{\"ok\":true}\n");
}

// A scene on screen that lacks something is named, but the answer is not ok.
TEST_F(ControlTest, ASceneThatLoadsWithFailuresIsNotOk) {
    // Three things to trip over: a quiz with none of its fields set, a picture whose sprite does
    // not exist and a sound whose clip does not.
    write_scene("Broken", R"({"objects": [{"name": "Canvas", "children": [
        {"name": "Quiz", "components": [{"class": "CountDownTime"}]},
        {"name": "Picture", "components": [{"class": "Image", "sprite": "nowhere/at all"}]},
        {"name": "Clip", "components": [{"class": "AudioSource", "clip": "nowhere/at all", "play_on_start": true}]}]}]})");
    write_scene("Stage", kStage);
    const std::string reply = control("load Broken");
    // rfind from position 0 equals 0 only when the reply starts with this text; the list of
    // failures that follows is left open.
    EXPECT_EQ(reply.rfind(R"({"ok":false,"error":"scene Broken loaded with failures: )", 0), 0u) << reply;
    EXPECT_NE(reply.find(R"("scene":"Broken"})"), std::string::npos) << reply;
    // Failures belong to the load that caused them: the next good scene answers ok.
    EXPECT_EQ(control("load Stage"), R"({"ok":true,"scene":"Stage"})");
}

// The commands build on one another: the values of 1 below are the result of the single click
// before them.
TEST_F(ControlTest, AnswersCarryTheirValues) {
    write_scene("Stage", kStage);
    EXPECT_EQ(control("load Stage"), R"({"ok":true,"scene":"Stage"})");
    EXPECT_EQ(control("frame 60"), R"({"ok":true,"frame":60,"scene":"Stage"})");
    // A field that refers to another object is answered with that object's path, while a plain
    // number comes back as a number.
    EXPECT_EQ(control("field Canvas/Quiz CountDownTime AnsTime"), R"({"ok":true,"value":"Canvas/Label"})");
    EXPECT_EQ(control("field Canvas/Quiz CountDownTime TimeInt"), R"({"ok":true,"value":20})");
    EXPECT_EQ(control("click \"Canvas/Right answer\""), R"({"ok":true})");
    EXPECT_EQ(control("static V x"), R"({"ok":true,"value":1})");
    EXPECT_EQ(control("setting score"), R"({"ok":true,"value":1})");
    EXPECT_EQ(control("timescale"), R"({"ok":true,"value":1.0})");
    EXPECT_NE(control("object Canvas/HP/H4").find(R"("active":true,"visible":true)"), std::string::npos);
    // An inactive object is still listed in the tree, with its state, rather than left out.
    EXPECT_NE(control("tree Canvas/HP").find(R"({"path":"Canvas/HP/H1","active":false,"visible":false,"components":[]})"),
              std::string::npos);
}

// The real binary under --control, through a pipe.
test::Process session(const std::string& data_dir, const std::string& resources) {
    // The fixed seed makes the draws the same on each run, and the data folder is passed in so
    // that two sessions can share one save.
    return test::Process({JIEDAI_BINARY, "--control", "--headless", "--seed", "3", "--data-dir", data_dir, "--resources",
                          resources});
}

TEST(ControlBinary, ScoreRaisedByTwentyIsStillThereAfterSigkill) {
    test::TempDir data;
    // Adds the test's stage to the real resources, which the run still needs for the stage-clear
    // scene it ends in.
    test::ResourceOverlay resources(test::real_resources());
    resources.write("scenes/Stage.json", kStage);
    {
        test::Process s = session(data.path().string(), resources.root().string());
        ASSERT_TRUE(s.started());
        EXPECT_EQ(s.ask("load Stage"), R"({"ok":true,"scene":"Stage"})");
        EXPECT_EQ(s.ask("frame"), R"({"ok":true,"frame":1,"scene":"Stage"})");
        // All twenty clicks fall between two frames; the change of scene shows only in the answer
        // to the next frame.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(s.ask("click \"Canvas/Right answer\""), R"({"ok":true})");
        EXPECT_EQ(s.ask("frame"), R"({"ok":true,"frame":2,"scene":"S4_StageClear"})");
        EXPECT_EQ(s.ask("setting score"), R"({"ok":true,"value":20})");
        // SIGKILL cannot be caught, so no code runs at exit. The 20 read back below must have been
        // saved while the game was running.
        s.kill_hard();
    }
    // A new process on the same data folder, with no scene loaded: both values must come from the
    // save at start-up.
    test::Process again = session(data.path().string(), resources.root().string());
    ASSERT_TRUE(again.started());
    EXPECT_EQ(again.ask("setting score"), R"({"ok":true,"value":20})");
    EXPECT_EQ(again.ask("static V x"), R"({"ok":true,"value":20})");
    EXPECT_EQ(again.ask("quit"), R"({"ok":true})");
}

// A script on a fresh save plays a stage as it opens: the first-play offer is for a person at
// the screen, and under it the countdown would stand still.
TEST(ControlBinary, AHeadlessRunOnAFreshSaveIsNotHeldByTheFirstPlayOffer) {
    // The new data folder is what makes the save fresh; with an earlier save the offer might stay
    // away for another reason.
    test::TempDir data;
    test::Process s({JIEDAI_BINARY, "--control", "--headless", "--seed", "3", "--data-dir", data.path().string()});
    ASSERT_TRUE(s.started());
    EXPECT_EQ(s.ask("load S2_Stage1_1"), R"({"ok":true,"scene":"S2_Stage1_1"})");
    // Gives the offer two seconds in which it could appear before its absence is checked.
    s.ask("wait 2");
    EXPECT_NE(s.ask("object Canvas/Pause/FirstPlay").find(R"("active":false)"), std::string::npos);
    // Matches by prefix, so a stopped clock is caught whether it is written as 0 or 0.0; a running
    // one answers 1.0.
    EXPECT_EQ(s.ask("timescale").find(R"("value":0)"), std::string::npos) << "the stage's clock runs";
    EXPECT_EQ(s.ask("quit"), R"({"ok":true})");
}

}  // namespace

namespace {

TEST_F(ControlTest, TheLogCommandTakesTheLinesSinceItLastRanAndLogFileKeepsThemAll) {
    test::TempDir dir;
    const std::string file = (dir.path() / "game.log").string();
    {
        test::Process game({JIEDAI_BINARY, "--control", "--headless", "--seed", "1", "--data-dir", dir.path().string(),
                            "--log", file, "--scene", "S2_Stage1_1"});
        game.ask("frame");
        const std::string first = game.ask("log");
        EXPECT_NE(first.find("第一和二關1級，題目總計"), std::string::npos) << first;
        // The first log took the lines and nothing has run since, so the second finds none.
        EXPECT_EQ(game.ask("log"), R"({"ok":true,"lines":[]})");
        EXPECT_EQ(game.ask("quit"), R"({"ok":true})");
    }
    // Opened only after the block above has ended the game, so the file is no longer being
    // written.
    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    // The line is in the file although the log command had already taken it: taking lines does not
    // remove them from the file.
    EXPECT_NE(all.find("第一和二關1級，題目總計"), std::string::npos) << all;
}

}  // namespace
