// flow/pause_menu.h — the pause menu of a stage.
//
// PauseMenu (on every stage, bound to its ⏸ button and the P key) holds the stage still: Pause
// stops game time for the pause (host/clock.h), which stops the countdown, and shows Menu;
// Resume (繼續, Escape) lets go of it and hides the menu and the settings page in it (time runs
// again unless something else of the stage still stops it); Leave (回到關卡選擇) loads the
// stage selection. Nothing else of the stage changes.
// AskLeave (Escape on the stage, flow/back_key.h) holds the stage the same way and shows
// LeaveQuestion, 「離開這一關？」: LeaveStage goes where Escape always went, the main menu;
// StayInStage hides the question and lets the stage run again as it was (a pause menu that
// was open stays open). hold() and release() are that pause without the menu, for what the
// stage shows over itself (an explanation, the first play's offer); holds nest, and the pause
// lets go of game time when the last holder lets go.
#pragma once

#include "host/component.h"
#include "host/refs.h"

class PauseMenu : public host::Component {
public:
    host::ObjectRef Menu;
    host::ObjectRef Settings;
    host::ObjectRef LeaveQuestion;

    void Pause();
    void Resume();
    void OpenSettings();
    void Leave();
    void AskLeave();
    void StayInStage();
    void LeaveStage();
    // Each hold() is paired with one release().
    void hold();
    void release();
    bool paused() const { return paused_; }

private:
    int holders_ = 0;
    bool paused_ = false;
    bool asking_ = false;
};
