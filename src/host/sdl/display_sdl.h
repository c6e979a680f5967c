// host/sdl/display_sdl.h — the SDL displays behind host::Display.
//
// open_window() gives the game's window with the whole SDL backend; open_offscreen() a display
// that draws the same frames with no window (headless screenshots). Either returns nullptr with
// *error set when it cannot open. Both are built into the display module (display_module.cpp),
// which the application loads when it needs a screen.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"

namespace host::sdl {

std::unique_ptr<Display> open_window(const DisplayOptions& options, std::string* error);
std::unique_ptr<Display> open_offscreen(const DisplayOptions& options, std::string* error);

}  // namespace host::sdl
