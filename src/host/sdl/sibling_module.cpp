#include "host/sdl/sibling_module.h"
#include "host/logging.h"
#include "host/run.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>


namespace host::sdl {

std::string sibling_module_path(const SiblingModule& module) {
    if (const char* path = std::getenv(module.env); path && *path) return path;
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&sibling_module_path), &self) && self.dli_fname)
        return (std::filesystem::path(self.dli_fname).parent_path() / module.file).string();
    return module.file;
}

void report_unloaded(const SiblingModule& module, const std::string& path, const std::string& why) {
    if (running())
        log_line(std::string(module.what) + ": cannot load " + path + why + "; " + module.consequence);
}

void* sibling_maker_quietly(const SiblingModule& module) {
    void* handle = dlopen(sibling_module_path(module).c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? dlsym(handle, module.maker) : nullptr;
}

void* sibling_maker(const SiblingModule& module) {
    const std::string path = sibling_module_path(module);
    // The module stays loaded for the rest of the run: what it made may be in use until exit.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* maker = handle ? dlsym(handle, module.maker) : nullptr;
    if (!maker) report_unloaded(module, path, handle ? "" : std::string(": ") + dlerror());
    return maker;
}

}  // namespace host::sdl
