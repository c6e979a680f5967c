// tables/bank_check.h — the question bank's rule of `jiedai check`.
//
// Every row of ExcelData/QuestionBank.csv is a question a panel shows: it needs a topic, four
// different choices, one of A to D as its key, and an explanation (why the key is right and
// why the likeliest wrong choice is wrong). Numbers run 1 to N, each once. A bank saved before
// the explanation column existed is reported once, on its header line.
#pragma once

#include <filesystem>

#include "host/checks.h"

namespace tables {
void check_question_bank(const std::filesystem::path& resources_root, host::CheckReport& report);
}  // namespace tables
