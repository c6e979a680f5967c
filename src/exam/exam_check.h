// exam/exam_check.h — the mock exam's rule of `jiedai check`.
//
// ExcelData/MockExamPlan.csv (topic,count) must name each topic once, every topic must have at
// least its count of questions in the bank, and the counts must add up to 80. Each problem is
// reported with the plan's file and line. A bank that cannot be read is left to its own check.
#pragma once

#include <filesystem>

#include "host/checks.h"

namespace exam {
void check_plan(const std::filesystem::path& resources_root, host::CheckReport& report);
}
