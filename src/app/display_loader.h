// app/display_loader.h — opens a screen through the display module.
//
// The SDL backend lives in jiedai_display.so (host/program_module.h says where), loaded the first time a screen is opened and kept
// for the rest of the run. Without the module, load_display returns nullptr with *error set.
#pragma once

#include <memory>
#include <string>

#include "host/display.h"

namespace app {

std::unique_ptr<host::Display> load_display(bool offscreen, const host::DisplayOptions& options, std::string* error);
// Maps the display module and its libraries without opening a screen; false, with *error set,
// when it does not load. load_display() does it by itself when it has not been done.
bool load_display_module(std::string* error);

}  // namespace app
