/*
 * Turns a module's file name into a path and one symbol in it into an address;
 * program_module_symbol() is module_symbol() with the path search put in front. No handle is
 * closed here, so an address handed out stays valid.
 */
#include "host/program_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace host {

namespace {

std::filesystem::path module_path(const char* env, const char* file) {
    if (const char* path = std::getenv(env); path && *path) return path;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    // Without the executable's folder the bare file name is left, which dlopen() looks for along
    // the system's library search path.
    if (ec) return file;
    const std::filesystem::path beside = exe / file;
    if (std::filesystem::exists(beside, ec)) return beside;
    return exe.parent_path() / "lib" / "jiedai" / file;
}

}  // namespace

void* program_module_symbol(const char* env, const char* file, const char* symbol, std::string* error) {
    return module_symbol(module_path(env, file).string(), symbol, error);
}

void* module_symbol(const std::string& path, const char* symbol, std::string* error) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        *error = std::string("cannot load ") + path + ": " + dlerror();
        return nullptr;
    }
    void* found = dlsym(handle, symbol);
    if (!found) *error = path + " has no " + symbol;
    return found;
}

}  // namespace host
