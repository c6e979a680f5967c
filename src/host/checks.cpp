/*
 * Keeps the checks in a map by name, filled by CheckRegistration objects, and runs them against
 * one report. The report holds what they find until flush() sorts and prints it, while its count
 * keeps growing, and a run returns how far that count rose.
 */
#include "host/checks.h"

#include <algorithm>
#include <map>

namespace host {

namespace {
struct RegisteredCheck {
    CheckFunction run;
    CheckNeeds needs = CheckNeeds::Files;
};

// Built on first use, so static registrations in other files find it ready whatever order they are
// constructed in.
std::map<std::string, RegisteredCheck>& checks() {
    static std::map<std::string, RegisteredCheck> all;
    return all;
}
}  // namespace

std::string problem_line(const std::string& file, int row, const std::string& message) {
    if (row <= 0) return file + "：" + message;
    return file + " 第 " + std::to_string(row) + " 列：" + message;
}

void CheckReport::problem(const std::string& file, int row, const std::string& message) {
    waiting_.push_back({file, row, message});
    ++count_;
}

void CheckReport::flush() {
    // Within a row the problems keep the order they were found in, which follows the columns.
    std::stable_sort(waiting_.begin(), waiting_.end(),
                     [](const Problem& a, const Problem& b) { return a.file != b.file ? a.file < b.file : a.row < b.row; });
    for (const Problem& p : waiting_)
        out_ << problem_line(shown_file_ ? shown_file_(p.file) : p.file, p.row, p.message) << '\n';
    waiting_.clear();
    out_.flush();
}

// A second check under the same name replaces the first.
CheckRegistration::CheckRegistration(const std::string& name, CheckFunction check, CheckNeeds needs) {
    checks()[name] = {std::move(check), needs};
}

// The report may already hold problems: with 4 before and 7 after, this returns 3.
int run_checks(const std::filesystem::path& resources_root, CheckReport& report, CheckScope scope) {
    const int before = report.count();
    for (const auto& [name, check] : checks())
        if (scope == CheckScope::Everything || check.needs == CheckNeeds::Files) check.run(resources_root, report);
    return report.count() - before;
}

// The report prints in its destructor, before the caller gets the number.
int run_checks(const std::filesystem::path& resources_root, std::ostream& out) {
    CheckReport report(out);
    return run_checks(resources_root, report);
}

}  // namespace host
