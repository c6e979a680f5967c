// Opens a screen through the display module linked into the program (the browser's build),
// with the same entry point the desktop finds in jiedai_display.so.
#include "app/display_loader.h"

extern "C" host::Display* jiedai_open_display(int offscreen, const host::DisplayOptions* options, std::string* error);

namespace app {

bool load_display_module(std::string*) { return true; }

std::unique_ptr<host::Display> load_display(bool offscreen, const host::DisplayOptions& options, std::string* error) {
    return std::unique_ptr<host::Display>(jiedai_open_display(offscreen ? 1 : 0, &options, error));
}

}  // namespace app
