// A window taller than wide, on a 1080 x 1920 X screen under Xvfb: the canvas turned a quarter
// turn clockwise along the long side takes xdotool's taps and drags where they land on the
// turned picture, the automation screenshot still gives the canvas the right way up, and
// 直向螢幕：不旋轉 on the settings page brings back the small upright letterbox.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

constexpr int kScreenW = 1080, kScreenH = 1920;


constexpr int kPaper = 0xF5F1E8, kBars = 0x262B33, kPrimary = 0x1F4E79;

class PortraitWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped";
        xvfb_ = std::make_unique<test::Xvfb>(std::to_string(kScreenW) + "x" + std::to_string(kScreenH) + "x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
    }

    // The game on `scene`, its window covering the whole portrait screen (placed there, or as
    // the game opens it).
    void start_game(const std::string& scene, bool place_window = true) {
        game_ = xvfb_->start_game(scene, data_.path().string());
        ASSERT_TRUE(game_->started());
        ask("frame 2");
        window_ = xvfb_->game_window();
        ASSERT_FALSE(window_.empty()) << "no window of the game appeared";
        if (place_window) {
            xvfb_->xdotool("windowmove --sync " + window_ + " 0 0");
            xvfb_->xdotool("windowsize --sync " + window_ + " " + std::to_string(kScreenW) + " " +
                           std::to_string(kScreenH));
        }
        ask("frame 5");
    }
    std::string ask(const std::string& command) { return game_->ask(command); }

    // Where canvas (x, y) is drawn in the window. Turned clockwise, the canvas's top runs down
    // the window's right side, scaled by min(1920 / 1280, 1080 / 720) = 1.5; upright it is
    // letterboxed, scaled by 1080 / 1280.
    std::pair<int, int> on_window(double x, double y) const {
        if (upright_) {
            const double s = double(kScreenW) / 1280;
            return {int(x * s), int((kScreenH - 720 * s) / 2 + y * s)};
        }
        const double s = std::min(kScreenH / 1280.0, kScreenW / 720.0);
        return {int(kScreenW / 2.0 - (y - 360) * s), int(kScreenH / 2.0 + (x - 640) * s)};
    }
    void move_to(double x, double y) {
        const auto [wx, wy] = on_window(x, y);
        xvfb_->xdotool("mousemove --window " + window_ + " " + std::to_string(wx) + " " + std::to_string(wy));
    }
    void tap(double x, double y) {
        move_to(x, y);
        xvfb_->xdotool("click 1");
        ask("frame 3");
    }
    std::string setting(const std::string& key) {
        const std::string answer = ask("setting " + key);
        const auto at = answer.find("\"value\":");
        return at == std::string::npos ? answer : answer.substr(at + 8, answer.find_first_of(",}", at) - at - 8);
    }
    bool has(const std::string& answer, const std::string& part) { return answer.find(part) != std::string::npos; }
    // The whole X screen as the player sees it.
    std::string grab(const char* name) {
        const std::string path = (out_.path() / name).string();
        xvfb_->run("import -window root " + path);
        return path;
    }

    test::TempDir data_, out_;
    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<test::Process> game_;
    std::string window_;
    bool upright_ = false;
};

TEST_F(PortraitWindowTest, TheTurnedSettingsPageTakesTapsWhereTheyLandAndNotTurningBringsBackTheLetterbox) {
    start_game("S0_Settings");
    tap(520, 110);  // 音樂 －
    EXPECT_EQ(setting("music_volume"), "90");

    const std::string shot = (out_.path() / "canvas.png").string();
    EXPECT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    {
        test::Pixels canvas(shot);
        ASSERT_TRUE(canvas.surface);
        EXPECT_EQ(canvas.surface->w, 1920) << "the canvas the right way up, at 1.5 times";
        EXPECT_EQ(canvas.surface->h, 1080);
        EXPECT_TRUE(canvas.near(817, 939, kPrimary)) << "返回 at canvas (545, 626), beside its words";
    }
    if (test::installed("import")) {
        test::Pixels screen(grab("turned.png"));
        ASSERT_TRUE(screen.surface);
        // 返回, at the canvas's bottom middle, lies at the window's left middle.
        EXPECT_TRUE(screen.near(141, 817, kPrimary)) << "返回 where the clockwise turn puts it";
        EXPECT_TRUE(screen.near(978, 960, 0xFFFFFF)) << "the page's top edge, at the right";
        EXPECT_TRUE(screen.near(1070, 960, kPaper)) << "the paper above the page";
        EXPECT_TRUE(screen.near(540, 4, kPaper)) << "no bars: the canvas fills the screen";
    }

    tap(880, 362);  // 直向螢幕：旋轉畫面 → 不旋轉
    EXPECT_EQ(setting("portrait_upright"), "1");
    EXPECT_TRUE(has(ask("object Canvas/Settings/PortraitTurn/Text"), "\"text\":\"直向螢幕：不旋轉\""));
    upright_ = true;
    ask("frame 3");
    tap(520, 110);  // 音樂 － through the upright letterbox
    EXPECT_EQ(setting("music_volume"), "80");
    if (test::installed("import")) {
        test::Pixels screen(grab("upright.png"));
        ASSERT_TRUE(screen.surface);
        EXPECT_TRUE(screen.near(540, 200, kBars)) << "the bar above the upright canvas";
        EXPECT_TRUE(screen.near(540, 1700, kBars)) << "the bar below it";
        const auto [bx, by] = on_window(545, 626);
        EXPECT_TRUE(screen.near(bx, by, kPrimary)) << "返回 upright";
    }
}

TEST_F(PortraitWindowTest, AFirstWindowOnAPortraitScreenTakesTheWholeScreenWithTheCanvasTurned) {
    start_game("S0_Settings", /*place_window=*/false);
    EXPECT_TRUE(has(xvfb_->xdotool("getwindowgeometry " + window_), "Geometry: 1080x1920"))
        << "the canvas's own 1280 x 720 would run off a screen 1080 wide";
    tap(520, 110);  // 音樂 －, through the turned picture
    EXPECT_EQ(setting("music_volume"), "90");
    if (test::installed("import")) {
        test::Pixels screen(grab("first.png"));
        ASSERT_TRUE(screen.surface);
        EXPECT_TRUE(screen.near(141, 817, kPrimary)) << "返回 where the clockwise turn puts it";
    }
}

TEST_F(PortraitWindowTest, TheUprightWindowKeptHereOpensAtTheCanvasSizeOnAWideScreen) {
    start_game("S0_Menu", /*place_window=*/false);
    EXPECT_EQ(setting("window_height"), "1920") << "the window taken here is kept";
    ask("quit");
    game_.reset();
    test::Xvfb wide("1280x720x24");
    ASSERT_TRUE(wide.started());
    game_ = wide.start_game("S0_Menu", data_.path().string());
    ASSERT_TRUE(game_->started());
    ask("frame 2");
    const std::string window = wide.game_window();
    ask("frame 5");
    EXPECT_TRUE(has(wide.xdotool("getwindowgeometry " + window), "Geometry: 1280x720"))
        << "not a small upright window letterboxed on the wide screen";
}

TEST_F(PortraitWindowTest, AnEntryItemDraggedOnTheTurnedPictureFollowsThePointerIntoItsCell) {
    start_game("S2_Stage3_1");
    const std::string item = "Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01";
    move_to(240, 356);  // the first line's chip
    xvfb_->xdotool("mousedown 1");
    ask("frame 2");
    for (int step = 1; step <= 4; ++step) move_to(240 + (770 - 240) * step / 4.0, 356);
    ask("frame 3");
    EXPECT_TRUE(has(ask("object " + item), "\"parent\":\"Canvas/Lines/AnswerField_01/Parent_Cell01\""))
        << "mid-drag the item stays in its own cell";
    xvfb_->xdotool("mouseup 1");
    std::string answer;
    for (int i = 0; i < 60 && !has(answer, "J_Cell01/Children_Money01"); ++i) {
        ask("frame 1");
        answer = ask("tree Canvas/Lines/AnswerField_01");
    }
    EXPECT_TRUE(has(answer, "Canvas/Lines/AnswerField_01/J_Cell01/Children_Money01")) << answer;
}

}  // namespace
