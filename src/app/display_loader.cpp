/*
 * Loads the display module on first use and opens displays through its C entry point.
 */
#include "app/display_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "app/install_layout.h"

namespace app {

namespace {
using OpenDisplay = host::Display* (*)(int, const host::DisplayOptions*, std::string*);

OpenDisplay open_function(std::string* error) {
    // Stays null after a failure, so the next call tries again.
    static OpenDisplay open = nullptr;
    if (open) return open;
    const std::string path = find_display_module().string();
    // RTLD_NOW reports unresolved functions here rather than in mid-run. The handle is not closed,
    // because displays run the module's code.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        *error = std::string("cannot load the display module: ") + dlerror();
        return nullptr;
    }
    open = reinterpret_cast<OpenDisplay>(dlsym(module, "jiedai_open_display"));
    if (!open) *error = path + " has no display entry point";
    return open;
}
}  // namespace

std::unique_ptr<host::Display> load_display(bool offscreen, const host::DisplayOptions& options, std::string* error) {
    OpenDisplay open = open_function(error);
    if (!open) return nullptr;
    // Takes ownership of the raw pointer the entry point returns.
    return std::unique_ptr<host::Display>(open(offscreen ? 1 : 0, &options, error));
}

}  // namespace app
