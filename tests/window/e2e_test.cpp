// End to end: the real binary in a real window under Xvfb, driven by xdotool at screen
// coordinates. The game runs under automation control (--control without --headless), so each
// `frame` answer tells the scene reached while the window takes the clicks and keys; the
// screen is checked with the window's own screenshot and with a grab of the X screen.
// Skipped, with a message, when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped (scripts/deps installs it)";
        xvfb_ = std::make_unique<test::Xvfb>("1920x1440x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
    }

    void start_game(const std::string& scene, const std::vector<std::string>& more_env = {}) {
        game_ = xvfb_->start_game(scene, data_.path().string(), more_env);
        ASSERT_TRUE(game_->started());
        ask("frame 2");
        window_ = xvfb_->game_window();
        ASSERT_FALSE(window_.empty()) << "no window of the game appeared";
    }

    std::string ask(const std::string& command) { return game_->ask(command); }
    std::string xdotool(const std::string& args) { return xvfb_->xdotool(args); }
    // Taps the window at window pixel (x, y) as a player would.
    void tap(int x, int y) {
        xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
        xdotool("click 1");
    }
    // Runs frames until the scene is reached; the last answer when it is not.
    std::string frames_until(const std::string& scene) {
        std::string answer;
        for (int i = 0; i < 180; ++i) {
            answer = ask("frame 1");
            if (answer.find("\"scene\":\"" + scene + "\"") != std::string::npos) break;
        }
        return answer;
    }
    std::string scene_of(const std::string& answer) {
        const auto at = answer.find("\"scene\":\"");
        return at == std::string::npos ? answer : answer.substr(at + 9, answer.find('"', at + 9) - at - 9);
    }
    // The window's geometry on the X screen.
    void geometry(int* x, int* y, int* w, int* h) {
        const std::string shell = xdotool("getwindowgeometry --shell " + window_);
        auto value = [&](const char* key) {
            const auto at = shell.find(key);
            return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + std::strlen(key));
        };
        *x = value("X="), *y = value("Y="), *w = value("WIDTH="), *h = value("HEIGHT=");
    }

    test::TempDir data_;
    test::TempDir out_;
    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<test::Process> game_;
    std::string window_;
};

using test::Pixels;

TEST_F(WindowTest, ClickingTheMenuButtonsWithTheMouseOpensTheStageSelection) {
    start_game("S0_Menu");
    tap(930, 320);  // 關卡選擇
    EXPECT_EQ(scene_of(frames_until("S1_Stage1")), "S1_Stage1");
    tap(1130, 52);  // 主選單, top right
    EXPECT_EQ(scene_of(frames_until("S0_Menu")), "S0_Menu");
    tap(930, 205);  // 開始遊戲
    EXPECT_EQ(scene_of(frames_until("S1_Stage1")), "S1_Stage1");

    // What the X screen shows: the stage cards (white) on the paper background, the coin.
    if (!test::installed("import")) GTEST_SKIP() << "ImageMagick's import is not installed: the screen grab is skipped";
    ask("frame 2");
    int x, y, w, h;
    geometry(&x, &y, &w, &h);
    ASSERT_EQ(w, 1280);
    const std::string grab = (out_.path() / "screen.png").string();
    xvfb_->run("import -window root " + grab);
    Pixels screen(grab);
    ASSERT_TRUE(screen.surface);
    EXPECT_TRUE(screen.near(x + 60, y + 300, 255, 255, 255)) << "the first stage card";
    EXPECT_TRUE(screen.near(x + 640, y + 470, 0xF5, 0xF1, 0xE8)) << "the background between the boards";
    EXPECT_GT(screen.count(x + 36, y + 24, x + 92, y + 80, 0xF2, 0xB2, 0x33), 100) << "the coin";
}

TEST_F(WindowTest, InAnUprightWindowTheLetterboxedButtonsTakeTapsWhereTheyAreDrawn) {
    start_game("S0_Menu");
    xdotool("windowsize --sync " + window_ + " 720 1280");
    ask("frame 3");
    // The canvas is scaled by 720 / 1280 = 0.5625 and centred: 405 px high from y 437.5.
    tap(int(930 * 0.5625), int(437.5 + 320 * 0.5625));
    EXPECT_EQ(scene_of(frames_until("S1_Stage1")), "S1_Stage1");
    const std::string shot = (out_.path() / "upright.png").string();
    EXPECT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    Pixels window(shot);
    ASSERT_TRUE(window.surface);
    EXPECT_EQ(window.surface->w, 720);
    EXPECT_EQ(window.surface->h, 1280);
    EXPECT_TRUE(window.near(360, 200, 0x26, 0x2B, 0x33)) << "the bar above the canvas";
    EXPECT_TRUE(window.near(360, 1100, 0x26, 0x2B, 0x33)) << "the bar below it";
    EXPECT_TRUE(window.near(int(60 * 0.5625), int(437.5 + 300 * 0.5625), 255, 255, 255)) << "a stage card";
}

TEST_F(WindowTest, EscapeGoesBackToTheMenuFromAStageScene) {
    start_game("S1_Stage1");
    xdotool("key --window " + window_ + " Escape");
    EXPECT_EQ(scene_of(frames_until("S0_Menu")), "S0_Menu");
}

// A stage played by the window's keys: an answer by →, P to pause and again to go on, Escape's
// question (kept in JIEDAI_SCREENSHOT_DIR as leave_question.png when that is set), Escape to
// stay, and Tab, Tab, Enter to leave for the main menu.
TEST_F(WindowTest, OnAStageTheWindowsKeysAnswerPauseAndAskBeforeLeaving) {
    start_game("S2_Stage2_1");
    auto key = [&](const std::string& name) {
        xdotool("key --window " + window_ + " " + name);
        ask("frame 2");
    };
    auto visible = [&](const std::string& path) { return ask("object " + path).find("\"visible\":true") != std::string::npos; };
    key("Right");
    EXPECT_NE(ask("history 1").find("\"stage\":\"S2_Stage2_1\""), std::string::npos) << "→ answered the card";
    key("p");
    EXPECT_TRUE(visible("Canvas/Pause/Menu"));
    EXPECT_NE(ask("timescale").find("\"value\":0"), std::string::npos);
    key("p");
    EXPECT_FALSE(visible("Canvas/Pause/Menu"));

    key("Escape");
    ASSERT_TRUE(visible("Canvas/Pause/LeaveQuestion"));
    const char* shots_dir = std::getenv("JIEDAI_SCREENSHOT_DIR");
    const std::string shot = ((shots_dir ? std::filesystem::path(shots_dir) : out_.path()) / "leave_question.png").string();
    EXPECT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    Pixels question(shot);
    ASSERT_TRUE(question.surface);
    EXPECT_GT(question.count(360, 230, 920, 290, 255, 255, 255), 5000) << "the question's face";
    EXPECT_GT(question.count(420, 400, 600, 456, 0x1F, 0x4E, 0x79), 3000) << "繼續這一關, the default";
    EXPECT_FALSE(question.near(100, 600, 0xF5, 0xF1, 0xE8)) << "the stage is shaded behind the question";
    key("Escape");
    EXPECT_FALSE(visible("Canvas/Pause/LeaveQuestion"));
    EXPECT_EQ(scene_of(ask("frame 1")), "S2_Stage2_1");

    key("Escape");
    key("Tab");
    key("Tab");
    key("Return");
    EXPECT_EQ(scene_of(frames_until("S0_Menu")), "S0_Menu");
}

// The centre of an object as automation reports it, in canvas (= window) pixels.
std::pair<int, int> centre_of(const std::string& answer) {
    const auto at = answer.find("\"position\":[");
    if (at == std::string::npos) return {-1, -1};
    const char* p = answer.c_str() + at + 12;
    char* end = nullptr;
    const double x = std::strtod(p, &end);
    const double y = std::strtod(end + 1, nullptr);
    return {int(x), int(y)};
}

TEST_F(WindowTest, AnEntryLineIsDraggedOntoItsDebitCellWithTheMouse) {
    start_game("S2_Stage3_1");
    const std::string item = "Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01";
    const auto [ix, iy] = centre_of(ask("object " + item));
    const auto [cx, cy] = centre_of(ask("object Canvas/Lines/AnswerField_01/J_Cell01"));
    ASSERT_GT(ix, 0) << "no line item in the scene";
    xdotool("mousemove --window " + window_ + " " + std::to_string(ix) + " " + std::to_string(iy));
    xdotool("mousedown 1");
    ask("frame 2");
    for (int step = 1; step <= 4; ++step)
        xdotool("mousemove --window " + window_ + " " + std::to_string(ix + (cx - ix) * step / 4) + " " +
                std::to_string(iy + (cy - iy) * step / 4));
    ask("frame 3");
    // Mid-drag the item is still in its own cell, but drawn under the pointer.
    EXPECT_NE(ask("object " + item).find("\"parent\":\"Canvas/Lines/AnswerField_01/Parent_Cell01\""),
              std::string::npos);
    const std::string shot = (out_.path() / "drag.png").string();
    EXPECT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    Pixels mid(shot);
    ASSERT_TRUE(mid.surface);
    EXPECT_GT(mid.count(cx - 60, cy - 20, cx + 60, cy + 20, 0x1F, 0x4E, 0x79), 1000) << "the item is not under the pointer";
    xdotool("mouseup 1");
    std::string answer;
    for (int i = 0; i < 60 && answer.find("J_Cell01/Children_Money01") == std::string::npos; ++i) {
        ask("frame 1");
        answer = ask("tree Canvas/Lines/AnswerField_01");
    }
    EXPECT_NE(answer.find("Canvas/Lines/AnswerField_01/J_Cell01/Children_Money01"), std::string::npos) << answer;
}

TEST_F(WindowTest, TheGameOverScreenShowsTheScoreDigitsBesideTheCoin) {
    start_game("S3_GameOver");
    const std::string shot = (out_.path() / "over.png").string();
    EXPECT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    Pixels window(shot);
    ASSERT_TRUE(window.surface);
    // The amount is left-aligned from x 640, 60 px high around y 378, in the primary blue.
    EXPECT_GT(window.count(636, 340, 860, 416, 0x1F, 0x4E, 0x79), 150) << "no score digits drawn";
    EXPECT_GT(window.count(548, 338, 628, 418, 0xF2, 0xB2, 0x33), 500) << "no coin drawn";
}

// The learning screens, played with the mouse: four misses on a card end the stage with its
// results, the stage selection then offers the missed card for review, and the records page
// draws the day. Each screen is kept in JIEDAI_SCREENSHOT_DIR when that is set.
TEST_F(WindowTest, TheFeedbackResultsReviewAndRecordsScreensArePlayedWithTheMouse) {
    start_game("S2_Stage1_1");
    const char* shots_dir = std::getenv("JIEDAI_SCREENSHOT_DIR");
    auto shot = [&](const std::string& name) {
        const std::string file = ((shots_dir ? std::filesystem::path(shots_dir) : out_.path()) / (name + ".png")).string();
        EXPECT_EQ(ask("screenshot " + file), "{\"ok\":true}") << name;
        return file;
    };
    const std::string answer = ask("static QuestionDataControllerS1L1_01 AssetAccounts");
    const std::vector<std::string> categories = {"資產", "負債", "權益", "收入", "費用"};
    int misses = 0;
    for (std::size_t i = 0; i < categories.size() && misses < 4; ++i) {
        if (answer.find(categories[i]) != std::string::npos) continue;
        tap(890, 270 + 86 * int(i));
        ask("frame 2");
        if (++misses == 1) {
            Pixels feedback(shot("feedback"));
            ASSERT_TRUE(feedback.surface);
            EXPECT_GT(feedback.count(300, 660, 1200, 712, 255, 255, 255), 10000) << "no feedback strip";
            EXPECT_GT(feedback.count(40, 670, 160, 700, 0xC0, 0x39, 0x2B), 1000) << "no mark at the strip's left end";
        }
    }
    EXPECT_EQ(scene_of(frames_until("S3_GameOver")), "S3_GameOver");
    ask("frame 2");
    Pixels results(shot("results"));
    ASSERT_TRUE(results.surface);
    EXPECT_TRUE(results.near(70, 400, 255, 255, 255)) << "no results panel";
    tap(1030, 636);  // 關卡選擇
    EXPECT_EQ(scene_of(frames_until("S1_Stage1")), "S1_Stage1");
    ask("frame 2");
    shot("stage_selection");
    EXPECT_NE(ask("object Canvas/LearnProgress/Review/Text").find("今日複習 1"), std::string::npos);
    tap(200, 455);  // 今日複習
    EXPECT_EQ(scene_of(frames_until("S5_Review")), "S5_Review");
    ask("frame 2");
    shot("review");
    EXPECT_NE(ask("object Canvas/CardForm").find("\"active\":true"), std::string::npos);
    tap(150, 52);  // 返回關卡
    EXPECT_EQ(scene_of(frames_until("S1_Stage1")), "S1_Stage1");
    tap(1090, 455);  // 學習紀錄
    EXPECT_EQ(scene_of(frames_until("S5_Records")), "S5_Records");
    ask("frame 2");
    Pixels records(shot("records"));
    ASSERT_TRUE(records.surface);
    EXPECT_GT(records.count(855, 180, 1255, 470, 0xDC, 0xE6, 0xF0), 500) << "no day of the calendar drawn";
}

}  // namespace

// A plain windowed run with the renderer the game picks itself (the graphics libraries are
// probed, whatever is then chosen) ends with exit code 0, in every build, the sanitizer's too.
// The libraries the game has mapped at this moment whose file name holds `part`.
std::vector<std::string> mapped(pid_t pid, const std::string& part) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> found;
    for (std::string line; std::getline(maps, line);)
        if (line.find(part) != std::string::npos && (found.empty() || found.back() != line.substr(line.find('/'))))
            found.push_back(line.substr(line.find('/')));
    return found;
}

TEST_F(WindowTest, TheWindowDrawsWithoutTheSoundMixerUntilTheFirstSoundAndAMissingSoundModuleMeansSilence) {
    start_game("S0_Help");  // a screen with no sound
    ASSERT_FALSE(mapped(game_->pid(), "jiedai_display.so").empty()) << "the window is not open";
    EXPECT_EQ(mapped(game_->pid(), "libSDL2_mixer"), std::vector<std::string>{}) << "the mixer was mapped before any sound";
    // Nor the formula engine (and its OpenMP runtime) nor the class sender's HTTP and TLS.
    for (const char* later : {"libmuparser", "libgomp", "libcpp-httplib", "libssl"})
        EXPECT_EQ(mapped(game_->pid(), later), std::vector<std::string>{}) << later << " was mapped at the start";
    ask("load S0_Menu");  // its music starts
    ask("frame 2");
    EXPECT_FALSE(mapped(game_->pid(), "libSDL2_mixer").empty()) << "the menu's music did not load the mixer";
    ask("quit");

    start_game("S0_Help", {"JIEDAI_AUDIO_MODULE=" + (out_.path() / "no_such_audio.so").string()});
    ask("load S0_Menu");
    const std::string menu = ask("frame 2");
    EXPECT_NE(menu.find("\"scene\":\"S0_Menu\""), std::string::npos) << menu;
    ask("load S4_StageClear");  // a second sound
    ask("frame 2");
    const std::string log = ask("log");
    int lines = 0;
    for (auto at = log.find("audio: cannot load"); at != std::string::npos; at = log.find("audio: cannot load", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1) << log;
    EXPECT_NE(log.find("no_such_audio.so"), std::string::npos) << log;
    EXPECT_EQ(mapped(game_->pid(), "libSDL2_mixer"), std::vector<std::string>{});
}

TEST_F(WindowTest, AWindowedRunOfAFewFramesExitsWithZero) {
    const std::string line = std::string("SDL_AUDIODRIVER=dummy '") + JIEDAI_BINARY + "' --frames 30 --data-dir '" +
                             data_.path().string() + "' >/dev/null 2>&1; echo exit=$?";
    EXPECT_EQ(xvfb_->run(line, 120), "exit=0");
}
