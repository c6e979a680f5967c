// The time-up notice of every timed stage: while it shows, no press reaches the stage.
#include <gtest/gtest.h>

#include "host/ui.h"
#include "support/game_fixture.h"

namespace {

class TimeUpNotice : public test::GameTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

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
        if (!o->find_component<host::Button>() || !o->active_in_hierarchy() || inside(o, notice)) continue;
        ++buttons;
        const host::Vec3 at = o->position();
        EXPECT_TRUE(inside(host().hit_test(at.x, at.y), notice)) << scene << ": " << o->path() << " takes presses";
    }
    EXPECT_GT(buttons, 0);
}

INSTANTIATE_TEST_SUITE_P(Stages, TimeUpNotice, ::testing::Values(
    std::pair{"S2_Stage1_1", "Canvas/TimeUpPanel"}, std::pair{"S2_Stage2_2", "Canvas/TimeUpPanel"},
    std::pair{"S2_Stage3_1", "Canvas/TimeUpPanel"}, std::pair{"S2_Stage3_2", "Canvas/TimeUpPanel"},
    std::pair{"S2_Stage1", "Canvas/TimeUp"}, std::pair{"S2_Panel_Basic", "Canvas/TimeUp"}));

}  // namespace
