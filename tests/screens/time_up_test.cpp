// The time-up notice of every timed stage: while it shows, no press reaches the stage.
#include <gtest/gtest.h>

#include "host/audio.h"
#include "host/ui.h"
#include "host/value.h"
#include "support/game_fixture.h"

namespace {

// The first string of each pair is a scene, the second the path of its time-up notice.
class TimeUpNotice : public test::GameTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// Climbs the parent chain from o, which itself counts as inside. A null o, as when nothing is hit,
// gives false.
bool inside(const host::Object* o, const host::Object& top) {
    for (; o; o = o->parent())
        if (o == &top) return true;
    return false;
}

TEST_P(TimeUpNotice, TakesThePressAtTheCentreOfEveryButtonOfTheStage) {
    const auto [scene, notice_path] = GetParam();
    load(scene);
    frames(1);
    host::Object& notice = object(notice_path);
    notice.set_active(true);
    int buttons = 0;
    for (host::Object* o : host().all_objects()) {
        // Buttons of the notice itself may take presses, and hidden ones cannot be pressed, so
        // neither is checked.
        if (!o->find_component<host::Button>() || !o->active_in_hierarchy() || inside(o, notice)) continue;
        ++buttons;
        const host::Vec3 at = o->position();
        EXPECT_TRUE(inside(host().hit_test(at.x, at.y), notice)) << scene << ": " << o->path() << " takes presses";
    }
    // Without this, a scene with no active button would pass with nothing checked.
    EXPECT_GT(buttons, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, TimeUpNotice, ::testing::Values(
    std::pair{"S2_Stage1_1", "Canvas/TimeUpPanel"}, std::pair{"S2_Stage2_2", "Canvas/TimeUpPanel"},
    std::pair{"S2_Stage3_1", "Canvas/TimeUpPanel"}, std::pair{"S2_Stage3_2", "Canvas/TimeUpPanel"},
    std::pair{"S2_Stage1", "Canvas/TimeUp"}, std::pair{"S2_Panel_Basic", "Canvas/TimeUp"}));

}  // namespace

namespace {

class StageSounds : public test::GameTest {
protected:
    int plays(const std::string& path) { return component<host::AudioSource>(path).play_count(); }
};

TEST_F(StageSounds, TheTimeUpNoticeSoundsEachTimeItShowsAndTheEndScreensHaveTheirOwn) {
    load("S2_Stage1_1");
    // The countdown starts at 21 and drops by one a second, so each wait of 21 seconds ends in one
    // more time-out.
    wait_seconds(21);
    EXPECT_EQ(plays("Canvas/TimeUpPanel"), 1);
    wait_seconds(21);
    EXPECT_EQ(plays("Canvas/TimeUpPanel"), 2);
    for (const auto& [scene, clip] : {std::pair{"S4_StageClear", "audio/clear"}, std::pair{"S3_GameOver", "audio/gameover"}}) {
        load(scene);
        EXPECT_EQ(component<host::AudioSource>("Canvas/Sound").clip, clip);
        EXPECT_EQ(plays("Canvas/Sound"), 1) << scene;
    }
}

TEST_F(StageSounds, APanelChoiceSoundsRightOrWrong) {
    load("S2_Panel_Basic");
    frames(1);
    // The number drawn for the quiz names the panel on show: a draw of 7 gives Canvas/Panels/Q7.
    const std::string panel = "Canvas/Panels/Q" + std::to_string(static_cast<int>(
        host::Value::parse_json(control("field Canvas/Quiz rannnS2 RanNum")).find("value")->as_int()));
    for (const char* choice : {"A", "B", "C", "D"}) {
        const std::string path = panel + "/" + choice;
        // The choice wired to ToQ is the right answer. It is passed over so that the click lands
        // on the first wrong one, which must sound No and leave Yes silent.
        if (component<host::Button>(path).calls[0].routine == "ToQ") continue;
        click(path);
        break;
    }
    EXPECT_EQ(plays("Canvas/Sounds/No"), 1);
    EXPECT_EQ(plays("Canvas/Sounds/Yes"), 0);
}

}  // namespace
