/*
 * Collects named checks while the program starts and later runs them all against one report, whose
 * count is the result.
 */
#include "host/checks.h"

#include <map>

namespace host {

namespace {
// A function's static is built on first use, so registrations in other source files can run in
// whatever order.
std::map<std::string, CheckFunction>& checks() {
    static std::map<std::string, CheckFunction> all;
    return all;
}
}  // namespace

void CheckReport::problem(const std::string& file, int line, const std::string& message) {
    out_ << file << ':' << line << ": " << message << '\n';
    ++count_;
}

CheckRegistration::CheckRegistration(const std::string& name, CheckFunction check) {
    // A second check under the same name replaces the first.
    checks()[name] = std::move(check);
}

int run_checks(const std::filesystem::path& resources_root, std::ostream& out) {
    CheckReport report(out);
    for (const auto& [name, check] : checks()) check(resources_root, report);
    return report.count();
}

}  // namespace host
