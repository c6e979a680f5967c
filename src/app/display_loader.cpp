#include "app/display_loader.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
using OpenDisplay = Display* (*)(int, const DisplayOptions*, std::string*);

std::string module_path() {
    if (const char* path = std::getenv("JIEDAI_DISPLAY_MODULE"); path && *path) return path;
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / "jiedai_display.so").string();
}

OpenDisplay open_function(std::string* error) {
    static OpenDisplay open = nullptr;
    if (open) return open;
    const std::string path = module_path();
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

std::unique_ptr<Display> load_display(bool offscreen, const DisplayOptions& options, std::string* error) {
    OpenDisplay open = open_function(error);
    if (!open) return nullptr;
    return std::unique_ptr<Display>(open(offscreen ? 1 : 0, &options, error));
}

}  // namespace app
