/*
 * Finds the display module's entry point and calls it to open a screen. Both public functions go
 * through one cached pointer, so loading early merely moves the first look-up forward.
 */
#include "app/display_loader.h"

#include "host/program_module.h"

namespace app {

namespace {
using OpenDisplay = host::Display* (*)(int, const host::DisplayOptions*, std::string*);

OpenDisplay open_function(std::string* error) {
    static OpenDisplay open = nullptr;
    // A failed look-up leaves the pointer null, so the next call tries again.
    if (!open)
        open = reinterpret_cast<OpenDisplay>(
            host::program_module_symbol("JIEDAI_DISPLAY_MODULE", "jiedai_display.so", "jiedai_open_display", error));
    return open;
}
}  // namespace

bool load_display_module(std::string* error) { return open_function(error) != nullptr; }

std::unique_ptr<host::Display> load_display(bool offscreen, const host::DisplayOptions& options, std::string* error) {
    OpenDisplay open = open_function(error);
    if (!open) return nullptr;
    return std::unique_ptr<host::Display>(open(offscreen ? 1 : 0, &options, error));
}

}  // namespace app
