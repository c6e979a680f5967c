// flow/health.h — the health meter: misses in this scene, four pictures, game over.
//
// HPPoint and data are the same meter (data also carries the scene-loading routines of the
// menus, navigation.h). A charger adds one to bad_point per miss; every frame the meter shows
// the picture of the health left (H4 full .. H1 one step) and, above three misses, loads
// "S3_GameOver". The first frame resets the count and reloads the score from "score". From the
// first miss on, the game-over screen may come: its clip starts opening off the frame path
// then (host::prepare_scene), so that the frame of the last miss does not wait for the video
// decoder to load.
#pragma once

#include "host/component.h"
#include "host/refs.h"

namespace flow {

class HealthMeter : public host::Component {
public:
    host::ObjectRef H1;
    host::ObjectRef H2;
    host::ObjectRef H3;
    host::ObjectRef H4;
    int bad_point = 0;

    void first_frame() override;
    void every_frame() override;
    void Bad();

private:
    bool game_over_prepared_ = false;
};

}  // namespace flow

class HPPoint : public flow::HealthMeter {};

class data : public flow::HealthMeter {
public:
    void loadBack();
    void loadclear();
    void loadStage1();
    void loadStage2();
    void loadJDieStage1();
    void loadJDieStage2();
    void loadLEVEL();
    void loadSayingPage();
    void loadOpenvideo();
    void EndGame();
};
