// flow/back_key.h — what Escape does when nothing on the screen took it.
//
// A dialog closes on Escape by itself (its close button carries the key, host/keys.h), so
// press_back() is reached only with no dialog open: on a stage (a scene with a pause menu at
// Canvas/Pause) it asks first whether to leave (PauseMenu::AskLeave), since the run would be
// lost; on every other screen it goes back to the main menu at once, except on the main menu
// itself and on the start-up scene, where it does nothing.
#pragma once

namespace flow {

void press_back();

}  // namespace flow
