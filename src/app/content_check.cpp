#include "app/content_check.h"

#include <random>
#include <string>

#include "host/checks.h"
#include "tables/check.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// Hard-links every file below `from` into the same place below `to` (a copy where no link can
// be made), replacing what is there: the game refuses symbolic links out of its resources.
void link_files(const fs::path& from, const fs::path& to) {
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path target = to / fs::relative(it->path(), from);
        if (it->is_directory()) {
            fs::create_directories(target);
        } else if (it->is_regular_file()) {
            fs::remove(target);
            std::error_code ec;
            fs::create_hard_link(it->path(), target, ec);
            if (ec) fs::copy_file(it->path(), target);
        }
    }
}

class LinkedView {
public:
    LinkedView(const fs::path& resources, const fs::path& content) {
        std::random_device seed;
        path_ = fs::temp_directory_path() / ("jiedai-check-" + std::to_string(seed()));
        fs::create_directories(path_);
        link_files(resources, path_);
        link_files(content, path_);
        // The game draws a teacher's own bank without the shipped plan, which names the shipped
        // topics; so does the check.
        const fs::path plan = "ExcelData/MockExamPlan.csv", bank = "ExcelData/QuestionBank.csv";
        if (fs::is_regular_file(content / bank) && !fs::exists(content / plan)) fs::remove(path_ / plan);
    }
    ~LinkedView() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    LinkedView(const LinkedView&) = delete;
    LinkedView& operator=(const LinkedView&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

}  // namespace

int check_with_content(const fs::path& resources, const fs::path& content, std::ostream& out, std::string* summary) {
    if (!fs::is_directory(content)) {
        out << host::problem_line(content.string(), 0, "找不到這個教材資料夾；請確認路徑") << '\n';
        return 1;
    }
    const LinkedView view(resources, content);
    // A problem in a file the teacher gave is named by the teacher's own path.
    host::CheckReport report(out, [&](const std::string& file) {
        return fs::is_regular_file(content / file) ? (content / file).string() : file;
    });
    const int problems = host::run_checks(view.path(), report);
    if (summary) *summary = tables::passed_summary(view.path());
    return problems;
}

}  // namespace app
