// host/checks.h — resource checks that `jiedai check` runs.
//
// A subsystem registers a check beside its code (a static CheckRegistration); the check reads
// what it validates from the resources root and reports each problem with file and row.
// run_checks() runs every registered check in name order and returns the number of problems.
// A check says what it needs: files only, or scenes built (see CheckNeeds).
//
// A report speaks to whoever edits the tables, often a teacher with a spreadsheet: a problem
// says, in Traditional Chinese, what is wrong and what to do, and the report prints its
// problems sorted by file and row ("ExcelData/Project_001.csv 第 12 列：…"; row 0 is the file as
// a whole, "ExcelData/MockExamPlan.csv：…") when it is flushed or ends.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <typeindex>
#include <vector>

namespace host {

class CheckReport {
public:
    // shown_file turns a file as the checks name it (relative to the resources root) into the
    // name printed; by default it is printed as it is.
    explicit CheckReport(std::ostream& out, std::function<std::string(const std::string&)> shown_file = {})
        : out_(out), shown_file_(std::move(shown_file)) {}
    ~CheckReport() { flush(); }
    CheckReport(const CheckReport&) = delete;
    CheckReport& operator=(const CheckReport&) = delete;

    void problem(const std::string& file, int row, const std::string& message);
    int count() const { return count_; }
    // Prints the problems gathered since the last flush, sorted by file and row.
    void flush();

    // What the checks of one run share, made on first use and kept while the report lives:
    // several checks read the same large file, and each reading it again cost seconds.
    template <class T>
    T& shared() {
        std::shared_ptr<void>& slot = shared_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    struct Problem {
        std::string file;
        int row = 0;
        std::string message;
    };
    std::ostream& out_;
    std::function<std::string(const std::string&)> shown_file_;
    std::vector<Problem> waiting_;
    int count_ = 0;
    std::map<std::type_index, std::shared_ptr<void>> shared_;
};

// "FILE 第 N 列：message", or "FILE：message" for row 0.
std::string problem_line(const std::string& file, int row, const std::string& message);

using CheckFunction = std::function<void(const std::filesystem::path& resources_root, CheckReport& report)>;

// A check that builds scenes makes hosts of its own (Host::current() is theirs while they live)
// and runs the game's components in them, which fill the game's tables, runs and counters: it
// runs only in a program where no game is playing.
enum class CheckNeeds { Files, SceneBuilds };

struct CheckRegistration {
    CheckRegistration(const std::string& name, CheckFunction check, CheckNeeds needs = CheckNeeds::Files);
};

// FilesOnly leaves out the checks that build scenes, for a check inside a playing game.
enum class CheckScope { Everything, FilesOnly };

int run_checks(const std::filesystem::path& resources_root, std::ostream& out);
int run_checks(const std::filesystem::path& resources_root, CheckReport& report, CheckScope scope = CheckScope::Everything);

}  // namespace host
