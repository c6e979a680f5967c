/*
 * Builds the path of a companion module and looks up its maker through module_symbol(), either
 * logging a failure or dropping it.
 */
#include "host/sdl/sibling_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>

#include "host/program_module.h"

namespace host::sdl {

std::string sibling_module_path(const SiblingModule& module) {
    // A variable set to an empty string counts as unset.
    if (const char* path = std::getenv(module.env); path && *path) return path;
    Dl_info self{};
    // The function's own address tells dladdr() which loaded module holds this code.
    if (dladdr(reinterpret_cast<void*>(&sibling_module_path), &self) && self.dli_fname)
        return (std::filesystem::path(self.dli_fname).parent_path() / module.file).string();
    return module.file;
}

void* sibling_maker_quietly(const SiblingModule& module) {
    std::string error;
    return module_symbol(sibling_module_path(module), module.maker, &error);
}

void* sibling_maker(const SiblingModule& module) {
    std::string error;
    void* maker = module_symbol(sibling_module_path(module), module.maker, &error);
    if (!maker) report_unloaded(module, error);
    return maker;
}

}  // namespace host::sdl
