// entry/entry_check.h — the journal entry rules of `jiedai check`.
//
// The table check (tables/check.cpp) already reads both entry tables and reports unreadable
// files, the numbering (1 to N, each once, at least two rows) and side letters that are not J
// or D. This check adds what a journal entry itself must satisfy, row by row:
//   - every line names an account; "無" (no fourth line) appears only as item_04 of
//     Stage3_Level2, and such a line has no amount;
//   - every amount reads as the player sees it, "$" and digits grouped by commas ("$12,000");
//   - the entry has a debit and a credit, and the debits equal the credits;
//   - its text fits the stage's question card, and, marked compose TRUE, 自己做分錄's line too.
// It registers itself with the host's checks, so `jiedai check` runs it; the function below runs
// it alone (tests, tools). Problems are printed "FILE:LINE: message"; the result is their count.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "host/geometry.h"

namespace host {
class CheckReport;
}

namespace entry {

int check_entry_tables(const std::filesystem::path& resources_root, std::ostream& out);
void check_entry_tables(const std::filesystem::path& resources_root, host::CheckReport& report);

// The first problem of an entry table's text (table "Project_001" or "Stage3_Level2") in row
// order, worded as `jiedai check` words it: 「ExcelData/Project_001.csv 第 3 列：借方合計 …」.
// A stage refuses a teacher's table that has one, rather than play a wrong entry.
std::optional<std::string> first_entry_problem(const std::string& table, const std::string& csv_text);

// The boxes an entry's text is shown in, as the scene generators make them: the entry stages'
// question card (tools/make_entry_scenes.py) and 自己做分錄's transaction line
// (tools/make_mode_scenes.py), each with the smallest size its text shrinks to.
inline constexpr host::Rect kEntryTitleBox{0, 0, 1140, 84}, kComposeTitleBox{0, 0, 1140, 52};
inline constexpr float kEntryTitleMinSize = 22, kComposeTitleMinSize = 20;

// "$12,000" as 12000; nothing for any other text.
std::optional<std::int64_t> parse_amount(const std::string& text);

}  // namespace entry
