/*
 * Checks an uploaded set in two stages: first the names and value types, then the game's own
 * checks over a temporary copy on disk. Nothing is written unless the first stage finds no
 * problem. The report's lines become the result's problems, with the temporary path cut out of
 * them.
 */
#include "class/content_sets.h"

#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>

#include "app/content_check.h"
#include "class/secrets.h"

namespace classroom {

namespace fs = std::filesystem;

namespace {

// Owns a temporary folder for one check and removes it on every way out, exceptions included. The
// random part of the name keeps simultaneous checks in separate folders, and copying is barred
// because two owners would remove the same folder.
class ScratchFolder {
public:
    ScratchFolder() : path_(fs::temp_directory_path() / ("jiedai-class-set-" + random_token().substr(0, 16))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        // The error_code form is used because a destructor must not throw; a failed removal is
        // ignored.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The game's checks keep their state in the one process: one set is checked at a time.
std::mutex checking;

}  // namespace

ContentCheck check_content_set(const fs::path& resources, const nlohmann::json& files) {
    ContentCheck result;
    if (!files.is_object() || files.empty()) {
        result.problems.push_back("教材沒有任何檔案：請選擇 ExcelData 資料夾裡的 CSV 檔");
        return result;
    }
    static const std::regex table_name(R"(ExcelData/[A-Za-z0-9_]+\.csv)");
    for (const auto& [path, text] : files.items()) {
        // The pattern must match the whole path, so "ExcelData/../x.csv" is refused before the
        // disk is asked. Problems are gathered for all files, letting the teacher mend them in one
        // go.
        if (!std::regex_match(path, table_name) || !fs::is_regular_file(resources / path))
            result.problems.push_back(path + "：不是遊戲的資料表（只接受 ExcelData 裡與遊戲同名的 CSV 檔）");
        else if (!text.is_string())
            result.problems.push_back(path + "：檔案內容要是文字");
    }
    if (!result.problems.empty()) return result;
    const ScratchFolder folder;
    for (const auto& [path, text] : files.items()) {
        fs::create_directories((folder.path() / path).parent_path());
        std::ofstream(folder.path() / path, std::ios::binary) << text.get<std::string>();
    }
    std::ostringstream report;
    {
        // Held only while the checks run; writing the files and reading the report need no turn.
        std::lock_guard lock(checking);
        app::check_with_content(resources, folder.path(), report);
    }
    std::istringstream lines(report.str());
    const std::string scratch = folder.path().string() + "/";
    for (std::string line; std::getline(lines, line);) {
        // The report names the scratch copy; the teacher knows the file by its own name.
        for (std::size_t at; (at = line.find(scratch)) != std::string::npos;) line.erase(at, scratch.size());
        if (!line.empty()) result.problems.push_back(line);
    }
    return result;
}

}  // namespace classroom
