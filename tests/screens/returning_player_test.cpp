// What a returning player meets: 片頭：略過 at a start, Enter on the how-to page, the daily goal
// and review cap on the settings page, and the 小抄 pages bought once with coins and kept.
#include <gtest/gtest.h>

#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/clock.h"
#include "host/host.h"
#include "host/save.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "support/game_fixture.h"

namespace {

// Starts, restarts and clicks through the game as a player with a save would, and checks the scene
// reached, the texts shown and the values saved. The helpers prepare what an earlier visit would
// have left, and a restart then shows whether it came back from the save or only lived in memory.
// The tests set coins and settings before they load the scene that shows them, and let frames pass
// so that a click or a load takes effect before the check.
class ReturningPlayerTest : public test::GameTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    bool shown(const std::string& path) { return object(path).active_self(); }
    void skip_the_opening(bool skip) {
        // The settings are read, changed in one field and written back whole, so the others keep
        // their values.
        flow::PlayerSettings s = flow::PlayerSettings::read();
        s.opening_skip = skip;
        s.write();
    }
    void coins(int n) {
        // The coin count lives in the running counter and in the save; both are set so that a
        // screen reading either one finds the same number.
        V::x = n;
        host().settings().set_int("score", n);
    }
    // Starts as the game does, from the start-up scene, and plays a few frames.
    void start() {
        load("Boot");
        frames(4);
    }
};

TEST_F(ReturningPlayerTest, WithTheOpeningSkippedAStartGoesOnAsTheVideosEndWouldAndTheMenusVideoStillPlays) {
    start();
    EXPECT_EQ(host().scene_name(), "S0_Openvideo") << "每次播放 is the default";
    skip_the_opening(true);
    // The new run has to find the choice in the save. It is still on when the menu's video is
    // asked for below, so skipping bears on the start alone.
    restart();
    start();
    EXPECT_EQ(host().scene_name(), "S0_Menu222");
    click("Canvas/Menu");
    frames(1);
    click("Canvas/Video");  // 觀看開場動畫: asked for, so it plays
    frames(4);
    EXPECT_EQ(host().scene_name(), "S0_Openvideo");
}

TEST_F(ReturningPlayerTest, OnTheHowToPageAReturningPlayersEnterStartsAndANewPlayersDoesNot) {
    load("S0_Menu222");
    frames(1);
    control("key Enter");
    frames(2);
    EXPECT_EQ(host().scene_name(), "S0_Menu222") << "a new player reads the page first";
    // Apart from the restart, this one recorded play is all that differs between the two halves,
    // so it is what makes Enter start the game.
    learn::history().record_play({"S2_Stage1_1", 3, 4, 0, 30, 3, false});
    restart();
    load("S0_Menu222");
    frames(1);
    control("key Enter");
    frames(2);
    EXPECT_EQ(host().scene_name(), "S1_Stage1");
}

TEST_F(ReturningPlayerTest, TheSettingsPageStepsTheGoalAndTheCapWithinTheirRangesAndTogglesTheOpening) {
    load("S0_Settings");
    frames(1);
    const std::string page = "Canvas/Settings/";
    EXPECT_EQ(text(page + "GoalValue"), "20 題");
    EXPECT_EQ(text(page + "CapValue"), "30 題");
    EXPECT_EQ(text(page + "Opening/Text"), "片頭：每次播放");
    // Five clicks down from 20 would pass 5 at any step above 3, and twelve clicks up from 30
    // would pass 100 at any step of 6 or more.
    for (int i = 0; i < 5; ++i) click(page + "GoalDown");
    EXPECT_EQ(text(page + "GoalValue"), "5 題") << "never below 5";
    for (int i = 0; i < 12; ++i) click(page + "CapUp");
    EXPECT_EQ(text(page + "CapValue"), "100 題") << "never above 100";
    click(page + "Opening");
    EXPECT_EQ(text(page + "Opening/Text"), "片頭：略過");
    EXPECT_EQ(setting("daily_goal"), 5);
    EXPECT_EQ(setting("review_cap"), 100);
    EXPECT_EQ(setting("opening_skip"), 1);
}

TEST_F(ReturningPlayerTest, ASheetIsBoughtOnceWithCoinsKeptAcrossRunsAndOpensOnEveryStageHoldingItsClock) {
    coins(40);
    load("S1_Stage1");
    frames(1);
    click("Canvas/Shop");
    click("Canvas/MoneyPanel/MoreSheets");
    frames(1);
    EXPECT_EQ(text("Canvas/SheetShop/Row1/Title"), "會計方程式");
    EXPECT_EQ(text("Canvas/SheetShop/Row2/Action/Text"), "購買 50 枚");
    click("Canvas/SheetShop/Row2/Action");
    // 40 coins against a price of 50: the refusal names both numbers and must leave the saved
    // coins alone.
    EXPECT_EQ(text("Canvas/SheetShop/Notice"), "金幣不足：「調整分錄」要 50 枚，你有 40 枚。");
    EXPECT_EQ(setting("score"), 40);
    click("Canvas/SheetShop/Row1/Action");
    frames(1);
    // The first page costs 30, so 40 coins become 10.
    EXPECT_EQ(setting("score"), 10);
    EXPECT_EQ(setting("sheet.equation"), 1);
    EXPECT_EQ(text("Canvas/SheetShop/Row1/Action/Text"), "✓ 已購買・查看");
    click("Canvas/SheetShop/Row1/Action");  // 查看: no second payment
    frames(1);
    EXPECT_EQ(setting("score"), 10);
    EXPECT_TRUE(shown("Canvas/Sheets/Panel"));
    EXPECT_EQ(text("Canvas/Sheets/Panel/Title"), "會計方程式小抄");

    restart();  // kept in the save
    EXPECT_EQ(V::x, 10);
    for (const char* stage : {"S2_Stage1_1", "S2_Stage3_2", "S2_Stage1", "S2_Stage3_3"}) {
        load(stage);
        frames(1);
        click("Canvas/SheetsButton");
        frames(1);
        ASSERT_TRUE(shown("Canvas/Pause/Sheets/Panel")) << stage;
        EXPECT_EQ(text("Canvas/Pause/Sheets/Panel/Tab1/Text"), "會計方程式") << stage;
        EXPECT_FALSE(shown("Canvas/Pause/Sheets/Panel/Tab2")) << "only the page bought";
        EXPECT_EQ(text("Canvas/Pause/Sheets/Panel/Line1"), "資產 ＝ 負債 ＋ 權益：每筆交易記錄後，等號兩邊永遠相等");
        EXPECT_EQ(host::time_scale(), 0.0f) << stage << ": the clock holds while the sheet is open";
        control("key Escape");
        frames(1);
        EXPECT_FALSE(shown("Canvas/Pause/Sheets/Panel")) << stage;
        EXPECT_EQ(host::time_scale(), 1.0f) << stage;
    }
}

TEST_F(ReturningPlayerTest, TheMockExamHasNoCheatSheetsAndAResetTakesTheBoughtPagesWithTheCoins) {
    load("S2_MockExam");
    frames(1);
    EXPECT_EQ(host().try_find("Canvas/SheetsButton"), nullptr);
    EXPECT_EQ(host().try_find("Canvas/Pause/Sheets"), nullptr);
    coins(30);
    load("S1_Stage1");
    frames(1);
    click("Canvas/Shop");
    click("Canvas/MoneyPanel/MoreSheets");
    click("Canvas/SheetShop/Row1/Action");
    frames(1);
    ASSERT_EQ(setting("sheet.equation"), 1);
    // The 30 coins are the exact price, so the score is already 0 and the page itself is what is
    // left for the reset to take.
    ASSERT_EQ(setting("score"), 0);
    load("S0_Settings");
    frames(1);
    // The first two clicks only bring up questions; the third one clears.
    for (int i = 0; i < 3; ++i) click("Canvas/Settings/Reset");
    EXPECT_EQ(setting("sheet.equation"), 0);
}

}  // namespace
