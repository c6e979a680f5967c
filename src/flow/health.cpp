/*
 * Turns the count of misses into the picture shown and, past three, into the load of the game-over
 * scene. Bad only raises the count; the next every_frame reads it and does the rest. The
 * scene-loading routines keep no state, so a menu can use them without touching the meter.
 */
#include "flow/health.h"

#include "flow/counters.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/run.h"
#include "host/scenes.h"
#include "host/settings.h"

namespace flow {

void HealthMeter::first_frame() {
    bad_point = 0;
    V::x = host::setting("score");
}

// With no miss counted this returns early, so the pictures stay as the scene set them.
void HealthMeter::every_frame() {
    if (bad_point > 3) host::load_scene("S3_GameOver");
    if (bad_point < 1) return;
    // The count stays above zero on later frames, so this flag keeps the preparation to one call
    // per meter.
    if (!game_over_prepared_) {
        game_over_prepared_ = true;
        host::prepare_scene("S3_GameOver");
    }
    // The pictures follow the count itself, not the step from the last one: two misses between
    // two frames must not leave a heart on.
    const host::ObjectRef* hearts[] = {&H1, &H2, &H3, &H4};
    // One picture is on at a time: after one miss 4 - 1 = 3, so H3 shows and the others are
    // hidden. After four misses the result is 0, which matches none, and all are hidden.
    for (int health = 4; health >= 1; --health)
        (*hearts[health - 1])->set_active(health == 4 - bad_point);
}

void HealthMeter::Bad() { bad_point = bad_point + 1; }

// Both registrations go through this, so scenes can bind the same meter names on either class.
template <class Meter>
void describe_meter(host::ClassBuilder<Meter>& c) {
    c.field("H1", &Meter::H1).field("H2", &Meter::H2).field("H3", &Meter::H3).field("H4", &Meter::H4);
    c.field("bad_point", &Meter::bad_point);
    c.routine("Bad", &Meter::Bad);
}

}  // namespace flow

void data::loadBack() { host::load_scene("S0_Menu"); }
void data::loadclear() { host::load_scene("S4_StageClear"); }
void data::loadStage1() { host::load_scene("S2_Stage1_1"); }
void data::loadStage2() { host::load_scene("S2_Stage1_2"); }
void data::loadJDieStage1() { host::load_scene("S2_Stage2_1"); }
void data::loadJDieStage2() { host::load_scene("S2_Stage2_2"); }
void data::loadLEVEL() { host::load_scene("S1_Stage1"); }
void data::loadSayingPage() { host::load_scene("S0_Menu222"); }
void data::loadOpenvideo() { host::load_scene("S0_Openvideo"); }
void data::EndGame() { host::quit_application(); }

namespace {
const host::Registration<HPPoint> kHPPoint("HPPoint", [](auto& c) { flow::describe_meter(c); });
const host::Registration<data> kData("data", [](auto& c) {
    flow::describe_meter(c);
    c.routine("loadBack", &data::loadBack).routine("loadclear", &data::loadclear);
    c.routine("loadStage1", &data::loadStage1).routine("loadStage2", &data::loadStage2);
    c.routine("loadJDieStage1", &data::loadJDieStage1).routine("loadJDieStage2", &data::loadJDieStage2);
    c.routine("loadLEVEL", &data::loadLEVEL).routine("loadSayingPage", &data::loadSayingPage);
    c.routine("loadOpenvideo", &data::loadOpenvideo).routine("EndGame", &data::EndGame);
});
}  // namespace
