// The settings, the pause menu, two-tap entries and keys in a real window under Xvfb: xdotool
// taps and types at the window as a player would, and the automation control (--control with
// a window) tells what each did to the audio objects, the countdown and the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

// Drives the real game by two routes: xdotool sends taps and keys to its window on a private X
// screen, while text commands to the game process step frames and read back settings, objects and
// fields. Each test calls start_game first, since tap and key need the window id it finds. Both
// then step three frames, so the next question sees the input's effect. Settings live in a data
// folder that lasts as long as the test, which is how a second start_game finds what the first run
// kept.
class SettingsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves SetUp at once and the test body is not run, so a machine without
        // these tools reports skips, not failures.
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped";
        xvfb_ = std::make_unique<test::Xvfb>("1600x900x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
    }

    void start_game(const std::string& scene) {
        game_ = xvfb_->start_game(scene, data_.path().string());
        ASSERT_TRUE(game_->started());
        // Frames are stepped before the window is looked up, so that the game has had a chance to
        // open it.
        ask("frame 2");
        window_ = xvfb_->game_window();
        ASSERT_FALSE(window_.empty()) << "no window of the game appeared";
    }
    std::string ask(const std::string& command) { return game_->ask(command); }
    // A tap at canvas (x, y), wherever the letterboxed canvas lies in the window now.
    void tap(int x, int y) {
        // The geometry is asked for on every tap because a test may resize the window or switch to
        // full screen between two taps.
        const std::string shell = xvfb_->xdotool("getwindowgeometry --shell " + window_);
        auto field = [&](const char* key) {
            const auto at = shell.find(key);
            return at == std::string::npos ? 0 : std::atoi(shell.c_str() + at + std::strlen(key));
        };
        const double w = field("WIDTH="), h = field("HEIGHT=");
        // The smaller ratio makes the whole canvas fit, and the space left over is split evenly as
        // bars. At 1600 x 900 the scale is 1.25 with no bars, so canvas (520, 110) is tapped at
        // (650, 137); at 1600 x 720 the scale is 1 and x first moves 160 to the right.
        const double scale = std::min(w / 1280, h / 720);
        const int wx = int((w - 1280 * scale) / 2 + x * scale), wy = int((h - 720 * scale) / 2 + y * scale);
        xvfb_->xdotool("mousemove --window " + window_ + " " + std::to_string(wx) + " " + std::to_string(wy));
        xvfb_->xdotool("click 1");
        ask("frame 3");
    }
    void key(const std::string& name) {
        xvfb_->xdotool("key --window " + window_ + " " + name);
        ask("frame 3");
    }
    // The JSON text of a value in an answer: "value":…, or "text":"…".
    std::string value_of(const std::string& answer, const std::string& key) {
        const std::string tag = "\"" + key + "\":";
        const auto at = answer.find(tag);
        if (at == std::string::npos) return answer;
        const auto start = at + tag.size();
        const auto end = answer[start] == '"' ? answer.find('"', start + 1) + 1 : answer.find_first_of(",}", start);
        return answer.substr(start, end - start);
    }
    std::string setting(const std::string& key) { return value_of(ask("setting " + key), "value"); }

    // Members are destroyed in reverse order: the game's process goes before the X server it draws
    // on, and the data folder goes last.
    test::TempDir data_;
    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<test::Process> game_;
    std::string window_;
};

TEST_F(SettingsWindowTest, EachSettingChangedOnThePageShowsOnTheAudioObjectsAndTheCountdown) {
    start_game("S0_Settings");
    tap(520, 110);  // 音樂 －
    // Each tap takes off ten, so two bring the volume from 100 to 80.
    tap(520, 110);
    tap(950, 166);  // 音效 靜音
    tap(820, 222);  // 作答時間 2 倍
    tap(640, 362);  // 全螢幕
    ask("frame 10");
    EXPECT_EQ(setting("music_volume"), "80");
    EXPECT_EQ(setting("effects_muted"), "1");
    EXPECT_EQ(setting("timer_mode"), "2");
    EXPECT_EQ(setting("fullscreen"), "1");
    const std::string full = xvfb_->xdotool("getwindowgeometry --shell " + window_);
    EXPECT_NE(full.find("WIDTH=1600"), std::string::npos) << "the window fills the screen: " << full;
    // The same canvas point serves both ways, though the window may have changed size, because tap
    // measures it again.
    tap(640, 362);  // and back to a window
    ask("frame 10");
    EXPECT_EQ(setting("fullscreen"), "0");

    ask("load S2_Stage1_1");
    ask("wait 2");
    EXPECT_EQ(value_of(ask("object Canvas/Timer/Label"), "text"), "\"39\"") << "twice the 20 seconds";
    EXPECT_EQ(value_of(ask("object Canvas/Sounds/Yes"), "output_volume"), "0.0");

    // The pause button holds the countdown; 繼續 lets it go on from the same second.
    tap(452, 48);
    EXPECT_EQ(value_of(ask("object Canvas/Pause/Menu"), "visible"), "true");
    // The second is read after the pause and compared five seconds later, so the test does not
    // depend on when the tap landed.
    const std::string held = value_of(ask("field Canvas/Quiz CountDownTime TimeInt"), "value");
    ask("wait 5");
    EXPECT_EQ(value_of(ask("field Canvas/Quiz CountDownTime TimeInt"), "value"), held);
    tap(640, 330);
    EXPECT_EQ(value_of(ask("timescale"), "value"), "1.0");
}

TEST_F(SettingsWindowTest, WithoutATimeLimitTheStageNeverTimesOut) {
    start_game("S0_Settings");
    tap(965, 222);  // 不限時
    EXPECT_EQ(setting("timer_mode"), "3");
    ask("load S2_Stage2_1");
    ask("wait 45");
    EXPECT_EQ(value_of(ask("object Canvas/TimeUpPanel"), "visible"), "false");
    EXPECT_EQ(value_of(ask("field Canvas/HP HPPoint bad_point"), "value"), "0");
    EXPECT_EQ(value_of(ask("object Canvas/Timer/Label"), "text"), "\"不限時\"");
}

TEST_F(SettingsWindowTest, AResizedWindowComesBackAtItsSize) {
    start_game("S0_Menu");
    xvfb_->xdotool("windowsize --sync " + window_ + " 960 540");
    ask("frame 5");
    EXPECT_EQ(setting("window_width"), "960");
    EXPECT_EQ(setting("window_height"), "540");
    ask("quit");
    // The old process is released before the new one starts; assigning over game_ would start the
    // second while the first was still held.
    game_.reset();
    start_game("S0_Menu");
    ask("frame 5");
    const std::string shell = xvfb_->xdotool("getwindowgeometry --shell " + window_);
    EXPECT_NE(shell.find("WIDTH=960"), std::string::npos) << shell;
    EXPECT_NE(shell.find("HEIGHT=540"), std::string::npos) << shell;
}

TEST_F(SettingsWindowTest, F11IsKeptInTheSettingsShownOnThePageAndComesBackWithTheNextRun) {
    start_game("S0_Settings");
    key("F11");
    ask("frame 10");
    EXPECT_EQ(setting("fullscreen"), "1");
    EXPECT_EQ(value_of(ask("object Canvas/Settings/Fullscreen/Text"), "text"), "\"全螢幕：開\"");
    // Saving the full screen switch must not disturb its neighbours: the volume is still at its
    // untouched 100.
    EXPECT_EQ(setting("music_volume"), "100") << "the other settings saved as they were";
    ask("quit");
    game_.reset();
    start_game("S0_Settings");
    ask("frame 10");
    const std::string full = xvfb_->xdotool("getwindowgeometry --shell " + window_);
    EXPECT_NE(full.find("WIDTH=1600"), std::string::npos) << "the next run starts full screen: " << full;
    EXPECT_EQ(value_of(ask("object Canvas/Settings/Fullscreen/Text"), "text"), "\"全螢幕：開\"");
    key("F11");
    ask("frame 10");
    EXPECT_EQ(setting("fullscreen"), "0");
    EXPECT_EQ(value_of(ask("object Canvas/Settings/Fullscreen/Text"), "text"), "\"全螢幕：關\"");
}

TEST_F(SettingsWindowTest, AnEntryLineIsPlacedByTwoTaps) {
    start_game("S2_Stage3_1");
    tap(240, 356);  // the first line's chip
    tap(770, 356);  // that line's 借方 cell
    // The chip starts under Parent_Cell01, so finding it by a path through J_Cell01 proves that
    // the second tap moved it.
    const std::string chip = ask("object Canvas/Lines/AnswerField_01/J_Cell01/Children_Money01");
    EXPECT_NE(chip.find("\"ok\":true"), std::string::npos) << chip;
}

TEST_F(SettingsWindowTest, TheClassificationStageIsPlayedByKeysAlone) {
    start_game("S2_Stage1_1");
    const std::pair<const char*, const char*> keys[] = {
        {"資產", "1"}, {"負債", "2"}, {"權益", "3"}, {"收入", "4"}, {"費用", "5"}};
    for (int i = 0; i < 10; ++i) {
        // The right category is read afresh for each question, and at most one key matches it. The
        // quotes added below match those value_of leaves on.
        const std::string account = value_of(ask("static QuestionDataControllerS1L1_01 AssetAccounts"), "value");
        for (const auto& [category, digit] : keys)
            if (account == "\"" + std::string(category) + "\"") key(digit);
    }
    std::string scene;
    // The scene change may take some frames, so it is polled one frame at a time, giving up after
    // 30.
    for (int i = 0; i < 30 && scene != "\"S4_StageClear\""; ++i) scene = value_of(ask("frame 1"), "scene");
    EXPECT_EQ(scene, "\"S4_StageClear\"");
    EXPECT_EQ(setting("score"), "10");
}

}  // namespace
