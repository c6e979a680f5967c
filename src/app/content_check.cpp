#include "app/content_check.h"

#include <random>
#include <sstream>
#include <string>

#include "host/checks.h"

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

// "ExcelData/X.csv:3: ..." names the teacher's file when X.csv comes from the content folder.
std::string with_content_paths(const std::string& report, const fs::path& content) {
    std::istringstream lines(report);
    std::string out;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(':');
        if (colon != std::string::npos && fs::is_regular_file(content / line.substr(0, colon)))
            line = (content / line.substr(0, colon)).string() + line.substr(colon);
        out += line + '\n';
    }
    return out;
}

}  // namespace

int check_with_content(const fs::path& resources, const fs::path& content, std::ostream& out) {
    if (!fs::is_directory(content)) {
        out << content.string() << ":1: the content folder does not exist\n";
        return 1;
    }
    const LinkedView view(resources, content);
    std::ostringstream report;
    const int problems = host::run_checks(view.path(), report);
    out << with_content_paths(report.str(), content);
    return problems;
}

}  // namespace app
