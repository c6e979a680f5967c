// host/checks.h — resource checks that `jiedai check` runs.
//
// A subsystem registers a check beside its code (a static CheckRegistration); the check reads
// what it validates from the resources root and reports each problem with file and line.
// run_checks() runs every registered check in name order and returns the number of problems.
#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

namespace host {

class CheckReport {
public:
    explicit CheckReport(std::ostream& out) : out_(out) {}
    // Prints "FILE:LINE: message"; file relative to the resources root where possible.
    void problem(const std::string& file, int line, const std::string& message);
    int count() const { return count_; }

private:
    std::ostream& out_;
    int count_ = 0;
};

using CheckFunction = std::function<void(const std::filesystem::path& resources_root, CheckReport& report)>;

struct CheckRegistration {
    CheckRegistration(const std::string& name, CheckFunction check);
};

int run_checks(const std::filesystem::path& resources_root, std::ostream& out);

}  // namespace host
