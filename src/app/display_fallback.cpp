// Used only by a build without the SDL display (the SDL backend's definitions take precedence).
#include "app/display.h"

namespace app {

__attribute__((weak)) std::unique_ptr<Display> open_window(const DisplayOptions&, std::string* error) {
    *error = "this build has no window backend";
    return nullptr;
}

__attribute__((weak)) std::unique_ptr<Display> open_offscreen(const DisplayOptions&, std::string* error) {
    *error = "this build has no offscreen backend";
    return nullptr;
}

}  // namespace app
