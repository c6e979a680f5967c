// 看完解析再繼續 in a real window under Xvfb: every stage type played by the mouse and by keys,
// with the setting off (the stage goes on at once, the strip names the answered question) and
// on (the explanation holds the stage until 繼續, pressed or Enter / Space). The screens are
// kept in JIEDAI_SCREENSHOT_DIR when that is set. Skipped without Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "support/game_fixture.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

class ExplainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped";
        xvfb_ = std::make_unique<test::Xvfb>("1920x1440x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
        game_ = xvfb_->start_game("S0_Settings", data_.path().string(), {});
        ASSERT_TRUE(game_->started());
        ask("frame 2");
        window_ = xvfb_->game_window();
        ASSERT_FALSE(window_.empty()) << "no window of the game appeared";
    }
    std::string ask(const std::string& command) { return game_->ask(command); }
    void tap(int x, int y) {
        xvfb_->xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y));
        xvfb_->xdotool("click 1");
        ask("frame 3");
    }
    void press(const std::string& key) {
        xvfb_->xdotool("key --window " + window_ + " " + key);
        ask("frame 3");
    }
    void play(const std::string& scene) {
        ask("load " + scene);
        ask("frame 3");
    }
    bool visible(const std::string& path) {
        return ask("object " + path).find("\"visible\":true") != std::string::npos;
    }
    bool explaining() { return visible("Canvas/Feedback/Explain"); }
    // Runs frames until the condition holds (the X server delivers a click or key in its own
    // time on a loaded machine); false when it never does within two seconds of frames.
    template <class Condition>
    bool eventually(Condition holds) {
        for (int i = 0; i < 120; ++i) {
            if (holds()) return true;
            ask("frame 1");
        }
        return holds();
    }
    bool held() { return ask("timescale").find("\"value\":0.0") != std::string::npos; }
    std::string strip() { return ask("object Canvas/Feedback/Strip/Answer"); }
    void shot(const std::string& name) {
        const char* dir = std::getenv("JIEDAI_SCREENSHOT_DIR");
        const std::string file = ((dir ? std::filesystem::path(dir) : out_.path()) / (name + ".png")).string();
        EXPECT_EQ(ask("screenshot " + file), "{\"ok\":true}") << name;
    }
    // Each stage type, answered once by the mouse and once by its keys.
    struct Stage {
        const char* scene;
        int x, y;         // a choice to tap
        const char* key;  // a key that answers
        const char* name;
    };
    static constexpr Stage kStages[] = {
        {"S2_Stage1_1", 890, 270, "1", "card"},
        {"S2_Stage2_1", 760, 540, "Left", "direction"},
        {"S2_Stage1", 640, 285, "2", "panel"},  // a choice other than the tapped one, which may stay red
    };

    test::TempDir data_;
    test::TempDir out_;
    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<test::Process> game_;
    std::string window_;
};

TEST_F(ExplainWindowTest, OffTheStageGoesOnAtOnceAndOnTheExplanationHoldsItUntilContinue) {
    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.name);
        play(stage.scene);
        tap(stage.x, stage.y);
        EXPECT_TRUE(eventually([&] { return visible("Canvas/Feedback/Strip"); })) << "the answer arrived";
        EXPECT_FALSE(explaining());
        EXPECT_FALSE(held());
        shot(std::string("strip_") + stage.name);
        press(stage.key);
        EXPECT_FALSE(explaining());
    }
    // The entry stage: a drag by the mouse scores the entry and its own window is the pause.
    play("S2_Stage3_1");
    xvfb_->xdotool("mousemove --window " + window_ + " 240 356");
    xvfb_->xdotool("mousedown 1");
    xvfb_->xdotool("mousemove --window " + window_ + " 500 420");
    xvfb_->xdotool("mousemove --window " + window_ + " 770 484");
    xvfb_->xdotool("mouseup 1");
    ask("frame 3");
    xvfb_->xdotool("mousemove --window " + window_ + " 240 484");
    xvfb_->xdotool("mousedown 1");
    xvfb_->xdotool("mousemove --window " + window_ + " 770 356");
    xvfb_->xdotool("mouseup 1");
    EXPECT_TRUE(eventually([&] { return visible("Canvas/NextQuestion"); }));
    EXPECT_TRUE(eventually([&] { return strip().find("上一題：") != std::string::npos; })) << strip();
    shot("strip_entry");

    // 設定 → 看完解析再繼續：開
    play("S0_Settings");
    tap(640, 306);  // 看完解析再繼續
    EXPECT_TRUE(eventually([&] { return ask("setting explain_after_answer").find("\"value\":1") != std::string::npos; }));
    EXPECT_NE(ask("object Canvas/Settings/Explain/Text").find("看完解析再繼續：開"), std::string::npos);

    for (const Stage& stage : kStages) {
        SCOPED_TRACE(stage.name);
        play(stage.scene);
        tap(stage.x, stage.y);
        ASSERT_TRUE(eventually([&] { return explaining(); }));
        EXPECT_TRUE(held()) << "the stage's pause holds the countdown";
        shot(std::string("explain_") + stage.name);
        tap(640, 636);  // 繼續
        EXPECT_TRUE(eventually([&] { return !explaining(); }));
        EXPECT_FALSE(held());
        press(stage.key);
        ASSERT_TRUE(eventually([&] { return explaining(); })) << "by keys";
        press("Return");
        EXPECT_TRUE(eventually([&] { return !explaining(); }));
        EXPECT_FALSE(held());
    }
    // A time-out is explained too (the entry stage: 30 seconds).
    play("S2_Stage3_1");
    ask("wait 31");
    ask("frame 2");
    ASSERT_TRUE(explaining());
    shot("explain_entry_timeout");
    press("space");
    EXPECT_TRUE(eventually([&] { return !explaining(); }));
}

}  // namespace

namespace {

TEST(FirstPlayWindow, ANewPlayersFirstStageOffersTheChoicesAndStartsByTheMouseOrEnter) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped";
    test::Xvfb xvfb("1920x1440x24");
    ASSERT_TRUE(xvfb.started());
    test::TempDir data, out;
    auto game = xvfb.start_game("S2_Stage2_1", data.path().string(), {}, /*first_visit=*/true);
    ASSERT_TRUE(game->started());
    game->ask("frame 2");
    const std::string window = xvfb.game_window();
    ASSERT_FALSE(window.empty());
    auto tap = [&](int x, int y) {
        xvfb.xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y));
        xvfb.xdotool("click 1");
        game->ask("frame 3");
    };
    auto visible = [&](const std::string& path) {
        return game->ask("object " + path).find("\"visible\":true") != std::string::npos;
    };
    auto eventually = [&](auto holds) {
        for (int i = 0; i < 120 && !holds(); ++i) game->ask("frame 1");
        return holds();
    };
    ASSERT_TRUE(visible("Canvas/Pause/FirstPlay"));
    tap(715, 330);  // 2 倍
    tap(640, 418);  // 看完解析再繼續
    const char* dir = std::getenv("JIEDAI_SCREENSHOT_DIR");
    const std::string file = ((dir ? std::filesystem::path(dir) : out.path()) / "first_play.png").string();
    EXPECT_EQ(game->ask("screenshot " + file), "{\"ok\":true}");
    EXPECT_TRUE(eventually([&] { return game->ask("setting timer_mode").find("\"value\":2") != std::string::npos; }));
    xvfb.xdotool("key --window " + window + " Return");
    EXPECT_TRUE(eventually([&] { return !visible("Canvas/Pause/FirstPlay"); }));
    tap(760, 540);  // 借方
    EXPECT_TRUE(eventually([&] { return visible("Canvas/Feedback/Explain"); }))
        << "the chosen explanation follows the answer";
}

}  // namespace
