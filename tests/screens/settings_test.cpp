// The settings page (main menu and pause menu) and what each setting does at once; the pause
// menu; the timer modes on the countdowns of every kind of stage.
#include <gtest/gtest.h>

#include "flow/counters.h"
#include "flow/pause_menu.h"
#include "host/audio.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/save.h"
#include "host/ui.h"
#include "learn/learning.h"
#include "support/game_fixture.h"
#include "timed/countdown.h"
#include "timed/panel_quiz.h"

namespace {

// Changes settings by clicking the page's buttons, then looks for the effect where it counts: in
// the sound output, the countdown labels, the host's window wishes and the saved values. The page
// is reached either as a scene of its own or inside a stage's pause menu, and this path is the
// prefix of its controls there. Settings outlive a scene load, so a test can set one in one stage
// and measure it in another; a restart checks that the save carries it further.
const std::string kPage = "Canvas/Pause/Menu/Settings/";

class SettingsTest : public test::GameTest {
protected:
    // A card stage with its settings page open in the pause menu.
    void open_settings_in_stage(const std::string& scene = "S2_Stage1_1") {
        // Opening the pause menu stops time, and the helper leaves the game so. A test that wants
        // a countdown to run afterwards loads a scene again, which starts with time running.
        load(scene);
        frames(1);
        click("Canvas/PauseButton");
        click("Canvas/Pause/Menu/OpenSettings");
    }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // This is the source's own volume with the player's setting applied: a source at 0.5 with the
    // music at 70 % gives 0.35.
    float output(const std::string& path) { return component<host::AudioSource>(path).output_volume(); }
    CountDownTime& countdown() { return component<CountDownTime>("Canvas/Quiz"); }
};

TEST_F(SettingsTest, MusicVolumeAndMuteReachTheMusicPlayingAndAreSaved) {
    // The menu comes first so that its music is already playing when the settings page opens.
    load("S0_Menu");
    frames(2);
    load("S0_Settings");
    frames(1);
    const std::string music = host().find_by_name("BGM_01(Clone)")->path();
    const float keeper_volume = component<host::AudioSource>(music).volume;
    for (int i = 0; i < 3; ++i) click("Canvas/Settings/MusicDown");
    EXPECT_EQ(text("Canvas/Settings/MusicValue"), "70 %");
    EXPECT_FLOAT_EQ(output(music), keeper_volume * 0.7f) << "the keeper's volume, relative to the setting";
    click("Canvas/Settings/MusicMute");
    EXPECT_EQ(text("Canvas/Settings/MusicValue"), "靜音");
    EXPECT_FLOAT_EQ(output(music), 0.0f);
    EXPECT_EQ(setting("music_volume"), 70);
    EXPECT_EQ(setting("music_muted"), 1);
    restart();
    EXPECT_FLOAT_EQ(host().sound_mix().music, 0.0f) << "the next run starts as the player left it";
}

TEST_F(SettingsTest, EffectsVolumeReachesTheAnswerSoundsAndStopsAtItsEnds) {
    open_settings_in_stage();
    for (int i = 0; i < 12; ++i) click(kPage + "EffectsUp");
    EXPECT_EQ(text(kPage + "EffectsValue"), "100 %");
    // The twelve clicks up have to stop at 100 and not be counted beyond it, or four steps of 10
    // down would not land on 60 %.
    for (int i = 0; i < 4; ++i) click(kPage + "EffectsDown");
    EXPECT_FLOAT_EQ(output("Canvas/Sounds/Yes"), 0.6f);
    click(kPage + "EffectsMute");
    EXPECT_FLOAT_EQ(output("Canvas/Sounds/No"), 0.0f);
    component<host::AudioSource>("Canvas/Sounds/No").play();
    ASSERT_FALSE(backend().audio.voices().empty());
    EXPECT_FLOAT_EQ(backend().audio.voices().rbegin()->second.volume, 0.0f);
}

TEST_F(SettingsTest, TheTimerModeLengthensTheCountdownOfCardEntryAndPanelStages) {
    struct Case {
        const char* button;
        int card, entry, panel;  // seconds shown after the first tick
    };
    // The standard times are 20, 30 and 10 seconds, each shown one less after the first tick. One
    // and a half times gives 30, 45 and 15, so 29, 44 and 14; double gives 40, 60 and 20, so 39,
    // 59 and 19. The standard mode comes last, which shows that a longer one can be taken back.
    for (const Case& c : {Case{"TimerOneAndHalf", 29, 44, 14}, Case{"TimerDouble", 39, 59, 19},
                          Case{"TimerStandard", 19, 29, 9}}) {
        open_settings_in_stage();
        click(kPage + c.button);
        load("S2_Stage1_1");
        wait_seconds(2);
        EXPECT_EQ(text("Canvas/Timer/Label"), std::to_string(c.card)) << c.button;
        load("S2_Stage3_1");
        wait_seconds(2);
        EXPECT_EQ(text("Canvas/Timer/Label"), std::to_string(c.entry)) << c.button;
        load("S2_Stage1");
        wait_seconds(2);
        EXPECT_EQ(text("Canvas/Countdown"), "作答倒數:" + std::to_string(c.panel) + "秒") << c.button;
    }
}

TEST_F(SettingsTest, WithoutATimeLimitNoCountdownEverRunsOutAndScoringIsUnchanged) {
    open_settings_in_stage();
    click(kPage + "TimerOff");
    EXPECT_EQ(text(kPage + "TimerOff/Text"), "✓ 不限時");
    for (const char* scene : {"S2_Stage1_1", "S2_Stage3_2", "S2_Panel_Basic"}) {
        load(scene);
        wait_seconds(120);
        // Panel stages name their time-up panel and countdown label differently, so the prefix of
        // the scene name picks the paths.
        const bool panel = std::string(scene).rfind("S2_Panel", 0) == 0;
        EXPECT_FALSE(object(panel ? "Canvas/TimeUp" : "Canvas/TimeUpPanel").active_self()) << scene;
        EXPECT_EQ(text(panel ? "Canvas/Countdown" : "Canvas/Timer/Label"), panel ? "作答倒數:不限時" : "不限時") << scene;
        if (!panel) {
            EXPECT_FALSE(object("Canvas/Timer/Unit").active_self()) << "no 秒 after 不限時";
        }
    }
    load("S2_Stage1_1");
    frames(1);
    const int before = V::x;
    // ToQ is the call for a right answer, and it still earns one point without a limit.
    countdown().ToQ();
    EXPECT_EQ(V::x, before + 1);
}

TEST_F(SettingsTest, PauseHoldsTheCountdownAndResumeGoesOnFromTheSameSecond) {
    load("S2_Stage1_1");
    wait_seconds(3);
    const int left = countdown().TimeInt;
    click("Canvas/PauseButton");
    EXPECT_TRUE(object("Canvas/Pause/Menu").active_self());
    // A minute is well past the card stage's 20 seconds, so a countdown that went on under the
    // menu would have run out.
    wait_seconds(60);
    EXPECT_EQ(countdown().TimeInt, left);
    EXPECT_FALSE(object("Canvas/TimeUpPanel").active_self());
    click("Canvas/Pause/Menu/Resume");
    EXPECT_EQ(host().time_scale(), 1.0f);
    wait_seconds(2);
    EXPECT_EQ(countdown().TimeInt, left - 2);
}

TEST_F(SettingsTest, PauseBringsBackTheTimeScaleItFoundAndLeaveGoesToTheStageSelection) {
    load("S2_Stage3_1");
    frames(1);
    host().game_clock().stop("entry result");  // a scored entry that ended the stage holds time so
    click("Canvas/PauseButton");
    click("Canvas/Pause/Menu/Resume");
    // Time was already stopped when the menu opened, so Resume gives back 0 and not 1.
    EXPECT_EQ(host().time_scale(), 0.0f);
    click("Canvas/PauseButton");
    click("Canvas/Pause/Menu/Leave");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S1_Stage1");
}

TEST_F(SettingsTest, ResetProgressAsksTwiceThenClearsTheScoreAndTheAnswerHistory) {
    // Progress is put in the three places checked after the reset: the running counter, the saved
    // score and the answer history.
    V::x = 12;
    host().settings().set_int("score", 12);
    learn::AnswerRecord answer;
    answer.stage = "S2_Stage1_1";
    answer.item = "Stage1_Level1#1";
    learn::history().record(answer);
    // Without this the empty history at the end would prove nothing.
    ASSERT_EQ(learn::history().recent(5).size(), 1u);
    load("S0_Settings");
    frames(1);
    const std::string reset = "Canvas/Settings/Reset";
    click(reset);
    EXPECT_EQ(text(reset + "/Text"), "確定要重設？");
    click(reset);
    EXPECT_EQ(text(reset + "/Text"), "真的要清除？");
    EXPECT_EQ(setting("score"), 12) << "nothing is lost before the second answer";
    EXPECT_EQ(learn::history().recent(5).size(), 1u);
    click(reset);
    EXPECT_EQ(setting("score"), 0);
    EXPECT_TRUE(learn::history().recent(5).empty());
    EXPECT_EQ(V::x, 0);
    EXPECT_EQ(text("Canvas/Settings/Notice"), "進度已清除。");
}

TEST_F(SettingsTest, AnotherChangeBetweenTheQuestionsStartsTheResetQuestionsAfresh) {
    V::x = 5;
    host().settings().set_int("score", 5);
    load("S0_Settings");
    frames(1);
    click("Canvas/Settings/Reset");
    click("Canvas/Settings/Reset");
    click("Canvas/Settings/MusicUp");
    // This is the third click on the button but only the first question of a new round, so the
    // score stays. Music starts at 100, so even a click that leaves its value as it was breaks the
    // round.
    click("Canvas/Settings/Reset");
    EXPECT_EQ(setting("score"), 5);
}

TEST_F(SettingsTest, FullScreenIsAWishTheWindowFollowsAndIsSaved) {
    load("S0_Settings");
    frames(1);
    click("Canvas/Settings/Fullscreen");
    EXPECT_TRUE(host().fullscreen_wanted());
    EXPECT_EQ(text("Canvas/Settings/Fullscreen/Text"), "全螢幕：開");
    EXPECT_EQ(setting("fullscreen"), 1);
}

}  // namespace

namespace {

TEST_F(SettingsTest, TheWindowsFullScreenKeyIsSavedAsThePageSavesItAndShowsOnThePageOpenAtTheTime) {
    load("S0_Settings");
    frames(1);
    host().toggle_fullscreen_by_player();  // F11
    frames(1);
    EXPECT_EQ(setting("fullscreen"), 1);
    EXPECT_EQ(text("Canvas/Settings/Fullscreen/Text"), "全螢幕：開");
    EXPECT_EQ(setting("music_volume"), 100) << "the other settings saved at their values";
    restart();
    EXPECT_TRUE(host().fullscreen_wanted()) << "the next run starts full screen";
    // The test has loaded no settings page since the restart, so the key's saving does not depend
    // on the page being open.
    host().toggle_fullscreen_by_player();
    EXPECT_EQ(setting("fullscreen"), 0);
}

TEST_F(SettingsTest, ThePageShowsFullScreenAsTheWindowHasItAndItsButtonTurnsThatOver) {
    host().set_fullscreen_wanted(true);  // --fullscreen, which the save does not hold
    load("S0_Settings");
    frames(1);
    EXPECT_EQ(text("Canvas/Settings/Fullscreen/Text"), "全螢幕：開");
    // The button turns over the window's present wish, from on to off. Turning over the saved
    // value, which was never set, would have left it on.
    click("Canvas/Settings/Fullscreen");
    EXPECT_FALSE(host().fullscreen_wanted());
    EXPECT_EQ(setting("fullscreen"), 0);
    EXPECT_EQ(text("Canvas/Settings/Fullscreen/Text"), "全螢幕：關");
}

TEST_F(SettingsTest, ATallWindowTurnsTheCanvasUntilThePlayerChoosesNotToTurnIt) {
    EXPECT_TRUE(host().portrait_turn_wanted()) << "a save without the setting turns";
    open_settings_in_stage();
    EXPECT_EQ(text(kPage + "PortraitTurn/Text"), "直向螢幕：旋轉畫面");
    click(kPage + "PortraitTurn");
    EXPECT_FALSE(host().portrait_turn_wanted());
    EXPECT_EQ(text(kPage + "PortraitTurn/Text"), "直向螢幕：不旋轉");
    // The saved flag has the opposite sense of the wish: 1 means do not turn, so a save without
    // it, read as 0, turns.
    EXPECT_EQ(setting("portrait_upright"), 1);
    restart();
    EXPECT_FALSE(host().portrait_turn_wanted());
    load("S0_Settings");
    frames(1);
    click("Canvas/Settings/PortraitTurn");
    EXPECT_TRUE(host().portrait_turn_wanted());
    EXPECT_EQ(setting("portrait_upright"), 0);
}

}  // namespace
