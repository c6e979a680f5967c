// host/presentation.h — what the player asked of the sound and the screen, for game code; the
// display follows it on its next pump.
#pragma once

#include <functional>

namespace host {

void set_sound_mix(float music, float effects);
void set_fullscreen_wanted(bool on);
bool fullscreen_wanted();  // as the window has it now: --fullscreen and F11 set it too
// The window's full-screen key hands its new state to this rule (which keeps it with the
// player's settings).
void on_fullscreen_toggled(std::function<void(bool)> rule);
// Whether a window taller than wide may turn the canvas to lie along its long side.
void set_portrait_turn_wanted(bool on);

}  // namespace host
