// app/new_content.h — `jiedai new-content DIR`: a teacher's content folder to start from.
//
// Writes DIR/ExcelData/ with every table a teacher may replace (the question bank, both entry
// tables, both card tables), each as its header and one example row, both taken from the
// shipped table so that they always match what the game reads, and DIR/README.txt, in Chinese:
// what each table holds, its columns, the rules `jiedai check` holds them to, and how to play
// the set. A folder that already holds anything is left untouched (a teacher's work is never
// overwritten). The result is the exit code; what happened is said on out.
#pragma once

#include <filesystem>
#include <ostream>

namespace app {

int write_new_content(const std::filesystem::path& resources, const std::filesystem::path& folder, std::ostream& out);

}  // namespace app
