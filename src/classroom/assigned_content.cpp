/*
 * Lets a content set be stored as a folder of tables and judged by a checker that the program
 * installs. store_set tests every name and value before it touches the disk, then builds the
 * folder under a second name and swaps it in. check_content reports a problem when no checker is
 * installed, so an unchecked set never counts as passed.
 */
#include "classroom/assigned_content.h"

#include <fstream>
#include <regex>
#include <system_error>

namespace classroom {

namespace fs = std::filesystem;

namespace {
ContentChecker& installed() {
    static ContentChecker checker;
    return checker;
}

constexpr std::size_t kMostFiles = 32;
}  // namespace

void set_content_checker(ContentChecker checker) { installed() = std::move(checker); }
bool can_check_content() { return static_cast<bool>(installed()); }

std::vector<std::string> check_content(const fs::path& content) {
    if (!installed()) return {"這台電腦無法檢查老師的教材"};
    return installed()(content);
}

fs::path content_folder(const fs::path& save_dir, std::int64_t id) { return save_dir / "content" / std::to_string(id); }

std::string store_set(const nlohmann::json& files, const fs::path& folder) {
    static const std::regex table_file(R"(ExcelData/[A-Za-z0-9_]{1,64}\.csv)");
    if (!files.is_object() || files.empty() || files.size() > kMostFiles) return "老師的教材沒有可用的檔案";
    // The pattern allows no dot or further slash in NAME, so every file lands directly in
    // ExcelData/.
    for (const auto& [path, text] : files.items())
        if (!std::regex_match(path, table_file) || !text.is_string()) return "老師的教材裡有遊戲不讀的檔案：" + path.substr(0, 80);
    // Written beside the folder and put in its place at once: a set is there whole or not at all.
    fs::path fresh = folder;
    fresh += ".new";
    std::error_code ec;
    fs::remove_all(fresh, ec);
    fs::create_directories(fresh / "ExcelData", ec);
    if (ec) return "老師的教材無法存到這台電腦：存檔資料夾不能寫入";
    for (const auto& [path, text] : files.items()) {
        std::ofstream out(fresh / path, std::ios::binary | std::ios::trunc);
        out << text.get<std::string>();
        // Closing flushes the buffer, so a full disk shows in the test below.
        out.close();
        if (!out) {
            fs::remove_all(fresh, ec);
            return "老師的教材無法存到這台電腦：存檔資料夾不能寫入";
        }
    }
    // A rename cannot replace a filled folder, so the old one goes first.
    fs::remove_all(folder, ec);
    fs::rename(fresh, folder, ec);
    if (ec) {
        fs::remove_all(fresh, ec);
        return "老師的教材無法存到這台電腦：存檔資料夾不能寫入";
    }
    return "";
}

}  // namespace classroom
