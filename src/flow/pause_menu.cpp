#include "flow/pause_menu.h"

#include "host/clock.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"

namespace {
const char* const kPauseReason = "pause";
}  // namespace

// Every holder (the menu, the leave question, an explanation, the first play's offer) holds
// the stage once; the pause lets go of game time when the last lets go, and time runs again
// unless something else of the stage still stops it.
void PauseMenu::hold() {
    if (holders_++ == 0) host::stop_time(kPauseReason);
}

void PauseMenu::release() {
    if (holders_ > 0 && --holders_ == 0) host::release_time(kPauseReason);
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    hold();
    Menu->set_active(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    release();
    if (Settings.alive()) Settings->set_active(false);
    Menu->set_active(false);
}

void PauseMenu::OpenSettings() { Settings->set_active(true); }

void PauseMenu::Leave() { host::load_scene("S1_Stage1"); }

void PauseMenu::AskLeave() {
    if (asking_) return;
    if (!LeaveQuestion.alive()) return LeaveStage();
    hold();
    asking_ = true;
    LeaveQuestion->set_active(true);
}

void PauseMenu::StayInStage() {
    if (!asking_) return;
    asking_ = false;
    LeaveQuestion->set_active(false);
    release();
}

void PauseMenu::LeaveStage() { host::load_scene("S0_Menu"); }

namespace {
const host::Registration<PauseMenu> kPauseMenu("PauseMenu", [](auto& c) {
    c.field("Menu", &PauseMenu::Menu).field("Settings", &PauseMenu::Settings);
    c.field("LeaveQuestion", &PauseMenu::LeaveQuestion);
    c.routine("Pause", &PauseMenu::Pause).routine("Resume", &PauseMenu::Resume);
    c.routine("OpenSettings", &PauseMenu::OpenSettings).routine("Leave", &PauseMenu::Leave);
    c.routine("AskLeave", &PauseMenu::AskLeave).routine("StayInStage", &PauseMenu::StayInStage);
    c.routine("LeaveStage", &PauseMenu::LeaveStage);
});
}  // namespace
