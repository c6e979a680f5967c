// host/program_module.h — a module of the program's own, loaded when it is first needed.
//
// The module is found where the environment variable `env` points, else beside the executable,
// else in the installed library folder (PREFIX/bin/jiedai → PREFIX/lib/jiedai/). It stays
// loaded for the rest of the run, since what it made may be in use until exit.
#pragma once

#include <string>

namespace host {

// The address of `symbol` in the module, or nullptr with the reason in *error.
void* program_module_symbol(const char* env, const char* file, const char* symbol, std::string* error);

// The same for a module at `path`, wherever it was found (the display module's own modules sit
// beside it).
void* module_symbol(const std::string& path, const char* symbol, std::string* error);

}  // namespace host
