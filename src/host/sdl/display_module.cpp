// The entry point of the display module (jiedai_display.so): the one symbol the game looks up.
#include "host/sdl/display_sdl.h"

extern "C" host::Display* jiedai_open_display(int offscreen, const host::DisplayOptions* options, std::string* error) {
    auto display = offscreen ? host::sdl::open_offscreen(*options, error) : host::sdl::open_window(*options, error);
    return display.release();
}
