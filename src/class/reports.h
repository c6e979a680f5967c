// class/reports.h — what the dashboard shows of a class, and its CSV exports.
//
// Everything is computed from the stored records at the time of asking, so two servers show the
// same figures and a refresh shows the latest answer.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "class/store.h"

namespace classroom {

// The newest answer and play of the class: the page refreshes when it changes.
nlohmann::json class_version(Store& store, const ClassInfo& klass);
// Students × stages (answers, right), totals, answers per day, who needs help.
nlohmann::json class_overview(Store& store, const ClassInfo& klass, std::int64_t now);
// The most-missed accounts, directions, entries and questions, with the wrong answers chosen.
nlohmann::json class_items(Store& store, const ClassInfo& klass);
// One student's history, weak categories and topics, mock-exam papers; nullopt-like null json
// when the class has no such seat.
nlohmann::json student_report(Store& store, const ClassInfo& klass, int seat);

// UTF-8 with a byte order mark, one row per student / per answer.
std::string students_csv(Store& store, const ClassInfo& klass);
std::string answers_csv(Store& store, const ClassInfo& klass);

// One CSV line of quoted cells; a text cell that a spreadsheet would take for a formula
// (=, +, -, @ at its start) is kept as text with a leading apostrophe.
std::string csv_line(const std::vector<std::string>& cells);

}  // namespace classroom
