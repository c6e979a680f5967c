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
#include <string>

#include "host/checks.h"

namespace tables {
// Runs just the table checks over a resources root, printing the problems to out (by file and
// row, host::CheckReport); gives the number of problems.
int run_check(const std::filesystem::path& resources_root, std::ostream& out);

// What `jiedai check` says when every check holds: 「全部通過：294 題、176 筆分錄」, the questions
// of the bank and the entries of both entry tables under resources_root, then on a line of its
// own how often the key is the longest choice (tables::longest_key_summary). It reads the
// tables through the report's run, which has read them already.
std::string passed_summary(const std::filesystem::path& resources_root, host::CheckReport& report);
}  // namespace tables
