// books/case_library.h — the cases the game offers, and `jiedai check` over them.
//
// A case is a folder of Cases/ in the resources, or in the content folder (a teacher's own
// cases sit beside the shipped ones; a folder of the same name replaces a shipped case file by
// file). The cases are offered in the order of their folders' names.
//
// The check reads every case folder, refuses what read_case() refuses and then everything
// check_case() finds, each problem with the case's file and row.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "books/case.h"
#include "host/checks.h"

namespace books {

// The folder names of the cases under root/Cases (and content/Cases), sorted.
std::vector<std::string> case_ids(const std::filesystem::path& root, const std::filesystem::path& content = {});

// The cases of the running game's resources. A case that does not read is left out and the
// player is told once, with its file and row. Read once and kept for the run.
const std::vector<Case>& library();
// The case of that folder name, or nullptr.
const Case* find_case(const std::string& id);
// Forgets what was read (a new application run, or content changed under a test).
void forget_library();

void check_cases(const std::filesystem::path& root, host::CheckReport& report);

}  // namespace books
