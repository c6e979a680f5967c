// The time-up notice of every timed stage takes the presses on itself only: the next question's
// countdown already runs, so every press elsewhere reaches the stage.
#include <gtest/gtest.h>

#include <tuple>

#include "host/audio.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/value.h"
#include "learn/learning.h"
#include "support/game_fixture.h"

namespace {

// Each parameter pairs a scene with the path of its notice, because the notice object does not
// have the same name in every scene.
class TimeUpNotice : public test::GameTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

// Walks from the object up through its parents, so the top object counts as inside itself. A null
// start, as when a hit test finds nothing, gives false and so counts as outside.
bool inside(const host::Object* o, const host::Object& top) {
    for (; o; o = o->parent())
        if (o == &top) return true;
    return false;
}

TEST_P(TimeUpNotice, TakesOnlyThePressesOnItself) {
    const auto [scene, notice_path] = GetParam();
    load(scene);
    frames(1);
    host::Object& notice = object(notice_path);
    // Switched on by hand, so no countdown has to run out before the layout can be tested.
    notice.set_active(true);
    const host::Rect covered = notice.rect();
    int outside = 0;
    for (host::Object* o : host().all_objects()) {
        if (!o->find_component<host::Button>() || !o->active_in_hierarchy() || inside(o, notice)) continue;
        // A button is judged by the point at its position. If that point lies in the notice's
        // rectangle, the notice must take the press; anywhere else the hit must fall outside the
        // notice.
        const host::Vec3 at = o->position();
        const bool under_notice = covered.contains(at.x, at.y);
        outside += !under_notice;
        EXPECT_EQ(inside(host().hit_test(at.x, at.y), notice), under_notice) << scene << ": " << o->path();
    }
    // Without this the test would also pass in a scene where no button lies clear of the notice,
    // having proved nothing about the stage.
    EXPECT_GT(outside, 0);
}

using TimeUpNoticePresses = test::GameTest;

TEST_F(TimeUpNoticePresses, AnAnswerPressedWhileTheNoticeShowsReachesTheStage) {
    for (const auto& [scene, notice, answer] :
         {std::tuple{"S2_Stage2_1", "Canvas/TimeUpPanel", "Canvas/Question/AnswerBar/AnswerButton/Left"},
          std::tuple{"S2_Stage1_1", "Canvas/TimeUpPanel", "Canvas/Question/AnswerBar/AnswerButton/Expense"}}) {
        load(scene);
        wait_seconds(21);
        ASSERT_TRUE(object(notice).active_self()) << scene;
        // Counted after the time-out, so an entry the time-out may have added is already in the
        // number and only the press can raise it.
        const std::size_t before = learn::history().recent(10).size();
        click(answer);
        frames(1);
        EXPECT_TRUE(object(notice).active_self()) << scene;
        EXPECT_EQ(learn::history().recent(10).size(), before + 1) << scene << ": the press was answered";
    }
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
    wait_seconds(21);
    EXPECT_EQ(plays("Canvas/TimeUpPanel"), 1);
    // A time-out's tick already belongs to the next question, so time-outs fall on ticks 21 and
    // 41. The 42 seconds waited here therefore hold exactly two.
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
    // The question is drawn at random, so its number is read from the running quiz through the
    // control channel, and the panel's name is built from it.
    const std::string panel = "Canvas/Panels/Q" + std::to_string(static_cast<int>(
        host::Value::parse_json(control("field Canvas/Quiz rannnS2 RanNum")).find("value")->as_int()));
    for (const char* choice : {"A", "B", "C", "D"}) {
        const std::string path = panel + "/" + choice;
        // Choices wired to ToQ are passed over and the first other one is pressed, once. If every
        // choice led to ToQ, nothing would be clicked and the count of No would stay at 0, failing
        // the test.
        if (component<host::Button>(path).calls[0].routine == "ToQ") continue;
        click(path);
        break;
    }
    EXPECT_EQ(plays("Canvas/Sounds/No"), 1);
    EXPECT_EQ(plays("Canvas/Sounds/Yes"), 0);
}

}  // namespace
