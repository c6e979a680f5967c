// flow/music.h — the background music keeper, and the older music toggler.
//
// GameManager keeps one music object, a copy of its template BGM_01 that the host names
// "BGM_01(Clone)", alive across scene loads. When created it makes the copy if none exists and
// finds it by that name; the first keeper of the run becomes `instance` and marks both the
// music and its own object to survive loads (later keepers live as long as their scene). On its
// first frame a keeper makes a copy again if the music is gone, and subscribes its scene-load
// rule; every frame it finds a new copy when it has lost its own and marks it to survive.
// The rule, by the loaded scene's name: a stage, "S3_GameOver" or "S4_StageClear" destroys the
// music; "S0_Openvideo" sets its volume to 0.4; "S0_Menu" keeps the volume; any other scene
// with music sets it to 1. A copy made on coming back to a menu plays at the template's own
// volume until the next load sets it.
//
// DES, when created, makes one copy of its template BGM (never stored) and subscribes a rule
// that switches the BGM object itself off or on for the names of an older scene set
// ("2.Stage1", "2.Stage2", "2.Stage1-2", "2.Stage2-2" off; "0.MENU", "1.Stage" on). No scene of
// the game has those names.
//
// Rules are never unsubscribed; the host skips the rule of a keeper whose component is gone.
// A missing music object stops the step that needs it (the host's guard logs it).
#pragma once

#include "host/component.h"
#include "host/refs.h"

class GameManager : public host::Component {
public:
    host::ObjectRef BGM_01;
    host::ObjectRef BGM_01InHierarchy;
    static inline host::ComponentRef<GameManager> instance;

    void created() override;
    void first_frame() override;
    void every_frame() override;

private:
    void scene_loaded(const std::string& name);
};

class DES : public host::Component {
public:
    host::ObjectRef BGM;

    void created() override;

private:
    void scene_loaded(const std::string& name);
};
