// The game spine: score, health meter, navigation, the countdown and its time-up closer.
#include <gtest/gtest.h>

#include "flow/counters.h"
#include "flow/health.h"
#include "flow/navigation.h"
#include "host/api.h"
#include "host/host.h"
#include "timed/countdown.h"
#include "support/game_fixture.h"
#include "support/timed_stage.h"

namespace {

const char* kStage = test::kTimedStage;

// The accessors look their component up by path on every call, so they stay right after a scene is
// loaded again. A reference kept across a load would not.
class SpineTest : public test::GameTest {
protected:
    void enter_stage() {
        write_scene("Stage", kStage);
        load("Stage");
        // Loading alone does not start the components. The meter, for one, resets its misses only
        // in this first frame.
        frames(1);
    }
    HPPoint& meter() { return component<HPPoint>("Canvas/HP"); }
    CountDownTime& countdown() { return component<CountDownTime>("Canvas/Quiz"); }
    std::string label() { return component<host::TextLabel>("Canvas/Label").text; }
    // Joins the names of all hearts that are switched on. Two hearts left on together show up as
    // "H1H2" and none as an empty string, so one comparison checks all four.
    std::string pictures() {
        std::string shown;
        for (const char* h : {"H1", "H2", "H3", "H4"})
            if (object(std::string("Canvas/HP/") + h).active_self()) shown += h;
        return shown;
    }
};

TEST_F(SpineTest, HealthMeterShowsThePictureOfTheHealthLeft) {
    enter_stage();
    // The picture's number is the health left, 4 minus the misses: one miss leaves H3, three leave
    // H1.
    const std::pair<int, const char*> steps[] = {{0, "H4"}, {1, "H3"}, {2, "H2"}, {3, "H1"}};
    for (const auto& [misses, shown] : steps) {
        meter().bad_point = misses;
        frames(1);
        EXPECT_EQ(pictures(), shown) << misses << " misses";
    }
}

TEST_F(SpineTest, OnItsFirstFrameTheStageShowsFullHealthAndTheCountdownWaitsForItsFirstTick) {
    host::set_setting("score", 9);
    restart();
    write_scene("Stage", kStage);
    load("Stage");
    frames(1);
    EXPECT_EQ(pictures(), "H4");
    EXPECT_EQ(meter().bad_point, 0);
    EXPECT_EQ(V::x, 9);
    EXPECT_EQ(countdown().t, 1);
    // The counter starts one above the seconds shown. The first tick takes it from 21 to 20, the
    // number already on the label.
    EXPECT_EQ(countdown().TimeInt, 21);
    // The question's whole time shows from its first frame; the tick a second later reads the same.
    EXPECT_EQ(label(), "20");
    // With the frame above this makes 59, one short of the sixty in a second, so the first tick
    // has not come yet.
    frames(58);
    EXPECT_EQ(label(), "20");
    EXPECT_EQ(countdown().TimeInt, 21);
}

TEST_F(SpineTest, FourthMissLoadsGameOver) {
    enter_stage();
    // Three misses are set directly and must not end the game. The fourth goes through Bad, and
    // the scene changes in the following frame.
    meter().bad_point = 3;
    frames(1);
    EXPECT_EQ(host().scene_name(), "Stage");
    meter().Bad();
    frames(1);
    EXPECT_EQ(host().scene_name(), "S3_GameOver");
}

TEST_F(SpineTest, TheFourthMissSwitchesOffTheLastHeart) {
    remove_resource("scenes/S3_GameOver.json");  // the stage stays, so its meter can be seen
    enter_stage();
    meter().bad_point = 3;
    frames(1);
    meter().Bad();
    frames(1);
    EXPECT_EQ(pictures(), "");
}

// A jump from 0 to 2 misses never shows H3 on the way, so a meter that switched off only the
// neighbouring picture would leave H4 on. The stage is entered again for each jump so that both
// start from full health.
TEST_F(SpineTest, MissesThatLandBetweenFramesShowOnlyThePictureOfTheHealthLeft) {
    const std::pair<int, const char*> jumps[] = {{2, "H2"}, {3, "H1"}};
    for (const auto& [misses, shown] : jumps) {
        enter_stage();
        meter().bad_point = misses;
        frames(1);
        EXPECT_EQ(pictures(), shown) << "0 -> " << misses << " misses in one frame";
    }
}

TEST_F(SpineTest, MeterStartsAtZeroWhateverTheSceneSetsAndReloadsTheScore) {
    std::string preset = kStage;
    // The 20 is the exact length of the text searched for, so the new text takes its place and
    // adds bad_point behind it. If the stage's JSON no longer holds that text, replace throws
    // std::out_of_range.
    preset.replace(preset.find("\"H4\": \"Canvas/HP/H4\""), 20, "\"H4\": \"Canvas/HP/H4\", \"bad_point\": 2");
    write_scene("Stage", preset);
    host::set_setting("score", 17);
    // A stale score in memory, so that the 17 checked below can only have come from the stored
    // setting.
    V::x = 3;
    load("Stage");
    EXPECT_EQ(meter().bad_point, 2);
    frames(1);
    EXPECT_EQ(meter().bad_point, 0);
    EXPECT_EQ(V::x, 17);
}

// No scene is loaded, so no meter can fetch the score. The restart itself must bring the 40 into
// memory, or adding a point would store a number that ignores it.
TEST_F(SpineTest, ScoreIsLoadedAtStartSoAChangeWithoutAMeterKeepsTheStoredScore) {
    host::set_setting("score", 40);
    restart();
    EXPECT_EQ(V::x, 40);
    flow::add_score_point();
    EXPECT_EQ(setting("score"), 41);
}

TEST_F(SpineTest, CountdownReadsTwentyAfterASecondAndTimesOutOnTheTwentyFirstTick) {
    enter_stage();
    wait_seconds(1);
    EXPECT_EQ(label(), "20");
    // Twenty ticks take the label from 20 down to 1. It never reads 0, because the twenty-first
    // tick is the time-out and already shows the next question.
    wait_seconds(19);
    EXPECT_EQ(label(), "1");
    EXPECT_EQ(meter().bad_point, 0);
    wait_seconds(1);
    EXPECT_EQ(label(), "20") << "the time-out's tick moves on: the next question's seconds show at once";
    EXPECT_EQ(meter().bad_point, 1);
    EXPECT_TRUE(object("Canvas/TimeUp").active_self());
    EXPECT_EQ(countdown().t, 2);
    // The notice has been active for one frame by now, so these bring it to 59.
    frames(58);
    EXPECT_TRUE(object("Canvas/TimeUp").active_self());
    frames(1);  // the closer's sixtieth active frame
    EXPECT_FALSE(object("Canvas/TimeUp").active_self());
    frames(1);
    EXPECT_EQ(label(), "20");
}

TEST_F(SpineTest, CountdownHoldsWhileTimeScaleIsZero) {
    enter_stage();
    host::stop_time("test");
    // The wait still runs its 1800 frames, but game time stands still, so no tick comes and no
    // miss is charged.
    wait_seconds(30);
    EXPECT_EQ(label(), "20");
    EXPECT_EQ(countdown().TimeInt, 21);
    EXPECT_EQ(meter().bad_point, 0);
}

TEST_F(SpineTest, TwentyRightAnswersRaiseTheScoreByTwentyAndClearTheStage) {
    enter_stage();
    // The count starts at 1 for the first question, so nineteen answers bring it to 20, which is
    // still in play. The twentieth makes it 21, and the next frame loads the clear screen.
    for (int i = 0; i < 19; ++i) click("Canvas/Right answer");
    frames(1);
    EXPECT_EQ(host().scene_name(), "Stage");
    click("Canvas/Right answer");
    EXPECT_EQ(countdown().t, 21);
    frames(1);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_EQ(V::x, 20);
    EXPECT_EQ(setting("score"), 20);
}

TEST_F(SpineTest, ATimeOutThatEndsQuestionTwentyChargesTheMissThenClears) {
    enter_stage();
    // Each ToQ counts as a right answer: the question count reaches 20 and the score 19. The
    // time-out then moves the count to 21 without a point, so the score stays at 19.
    for (int i = 0; i < 19; ++i) countdown().ToQ();
    wait_seconds(20);
    EXPECT_EQ(host().scene_name(), "Stage");
    wait_seconds(1);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_EQ(V::x, 19);
}

TEST_F(SpineTest, ARestartLeavesTheQuestionCountAlone) {
    enter_stage();
    wait_seconds(5);
    // Gives the current question its full time back after five seconds are gone. Unlike ToQ it
    // does not move on to another question.
    countdown().RestTimeInt();
    EXPECT_EQ(countdown().TimeInt, 21);
    EXPECT_EQ(countdown().t, 1);
    wait_seconds(1);
    EXPECT_EQ(label(), "20");
}

TEST_F(SpineTest, SlotsAreNeverDrawnTwiceAndTheFirstIsNeverZero) {
    // Fixed seeds try twenty different draws and still let a failure be repeated.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        restart(seed);
        enter_stage();
        EXPECT_GE(countdown().RanNum, 1);
        std::set<int> drawn{countdown().RanNum};
        for (int i = 0; i < 19; ++i) {
            countdown().ToQ();
            // The first draw and nineteen more make twenty slots. The insert reports false when a
            // slot was already in the set.
            EXPECT_TRUE(drawn.insert(countdown().RanNum).second) << "seed " << seed;
        }
    }
}

TEST_F(SpineTest, WithFewerSlotsThanQuestionsTheDrawStartsAfreshInsteadOfHanging) {
    std::string small = kStage;
    // Puts N into the component's JSON; 15 is the length of the quoted class name being replaced.
    // Five slots cannot serve twenty questions without repeats, so a search for an unused one
    // would never end after the fifth.
    small.replace(small.find("\"HPPointScript\""), 15, "\"N\": 5, \"HPPointScript\"");
    write_scene("Stage", small);
    load("Stage");
    frames(1);
    for (int i = 0; i < 19; ++i) countdown().ToQ();
    EXPECT_EQ(countdown().t, 20);
    EXPECT_LT(countdown().RanNum, 5);
}

TEST_F(SpineTest, EveryMemberOfTheCatalogueLoadsTheSceneOfTheSameName) {
    // The position in this table is the enum's number, so a member added anywhere but at the end
    // shifts the ones after it.
    const char* catalogue[] = {"S0_Menu",     "S0_Menu222",  "S0_Openvideo", "S1_Stage1",
                               "S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1",  "S2_Stage2_2",
                               "S2_Stage3_1", "S2_Stage3_2", "S3_GameOver",  "S4_StageClear"};
    for (int value = 0; value <= 11; ++value) {
        load("S0_Menu");
        auto& manager = host().find("Canvas").add_component<SceneScriptManager>();
        manager.SceneName = static_cast<SceneScriptManager::SceneNameEnum>(value);
        manager.SwitchScene();
        frames(1);
        EXPECT_EQ(host().scene_name(), catalogue[value]) << value;
    }
    EXPECT_EQ(SceneScriptManager::member_name({}), "S0_Menu");
    EXPECT_EQ(SceneScriptManager::member_name(static_cast<SceneScriptManager::SceneNameEnum>(4)), "S2_Stage1_1");
}

TEST_F(SpineTest, AValueOutsideTheCatalogueIsItsDigitsAndLoadsNothing) {
    load("S0_Menu");
    auto& manager = host().find("Canvas").add_component<SceneScriptManager>();
    // 12 is the first number past the catalogue, which ends at 11. It has no name, so its digits
    // are used as the scene name and the load fails, leaving the menu in place.
    manager.SceneName = static_cast<SceneScriptManager::SceneNameEnum>(12);
    manager.SwitchScene();
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Menu");
    ASSERT_FALSE(failures().empty());
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingScene);
    EXPECT_NE(failures().back().what.find("\"12\""), std::string::npos);
}

TEST_F(SpineTest, DataRoutinesLoadTheirScenes) {
    const std::pair<void (data::*)(), const char*> routes[] = {
        {&data::loadBack, "S0_Menu"},          {&data::loadclear, "S4_StageClear"},
        {&data::loadStage1, "S2_Stage1_1"},    {&data::loadStage2, "S2_Stage1_2"},
        {&data::loadJDieStage1, "S2_Stage2_1"}, {&data::loadJDieStage2, "S2_Stage2_2"},
        {&data::loadLEVEL, "S1_Stage1"},       {&data::loadSayingPage, "S0_Menu222"},
        {&data::loadOpenvideo, "S0_Openvideo"},
    };
    for (const auto& [routine, scene] : routes) {
        // Every route starts from a freshly loaded menu, so the component is added to a new Canvas
        // and no earlier route can affect the result.
        load("S0_Menu");
        auto& d = host().find("Canvas").add_component<data>();
        (d.*routine)();
        frames(1);
        EXPECT_EQ(host().scene_name(), scene);
    }
    load("S0_Menu");
    host().find("Canvas").add_component<data>().EndGame();
    // EndGame only raises a request that the host remembers, so the test process keeps running and
    // can check it.
    EXPECT_TRUE(host().quit_requested());
}

TEST_F(SpineTest, StartUpGoesToTheOpeningVideoAndPressingTheStageObjectLoadsS2Stage1) {
    load("Boot");
    frames(1);
    frames(1);
    EXPECT_EQ(host().scene_name(), "S0_Openvideo");
    write_scene("Press", R"({"objects": [{"name": "P", "position": [100, 100], "size": [100, 100],
        "components": [{"class": "Image"}, {"class": "NewBehaviourScript1"}]}]})");
    load("Press");
    EXPECT_EQ(control("press P"), "{\"ok\":true}");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S2_Stage1");
}

}  // namespace
