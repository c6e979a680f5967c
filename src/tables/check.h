// tables/check.h — the table checks of `jiedai check`.
//
// `jiedai check` runs every check registered with host::CheckRegistration (host/checks.h).
// The table checks register themselves in src/tables/check.cpp: numbers 1 to N each once, at
// least two rows, classifications equal to a button label of their stage, a card picture for
// every number, and (from src/entry/) the entry tables' side letters and balance. The scene
// check (every scene loads without a failure line) is the application's, src/app/scene_check.cpp.
#pragma once

#include <filesystem>
#include <ostream>

namespace tables {
// Runs just the table checks over a resources root, printing "FILE:LINE: message" lines to out;
// gives the number of problems.
int run_check(const std::filesystem::path& resources_root, std::ostream& out);
}  // namespace tables
