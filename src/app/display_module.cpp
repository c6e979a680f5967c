// The entry point of the display module (jiedai_display.so): the one symbol the game looks up.
#include "app/display.h"

extern "C" app::Display* jiedai_open_display(int offscreen, const app::DisplayOptions* options, std::string* error) {
    auto display = offscreen ? app::open_offscreen(*options, error) : app::open_window(*options, error);
    return display.release();
}
