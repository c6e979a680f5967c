#include "app/content_check.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "host/checks.h"
#include "host/failure.h"
#include "host/resources.h"
#include "tables/check.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------------------------
// What the teacher is told. Each text is a whole sentence that follows the entry's path, so it
// can be put into another language as it stands; {} is the one value some of them carry.

std::string notice_text(ContentNotice::Kind kind, const std::string& value) {
    using K = ContentNotice::Kind;
    std::string text;
    switch (kind) {
    case K::LinkLeadsOut: text = "is a link that leads out of the content folder: the game refuses it; put the file itself here"; break;
    case K::BrokenLink: text = "is a link that leads nowhere (a missing file or a loop of links): the game ignores it"; break;
    case K::NotAFile: text = "is not a file but a pipe, a socket or a device: the game ignores it"; break;
    case K::FolderForFile: text = "is a folder where the game reads a file of that name: the game ignores it"; break;
    case K::FileForFolder: text = "is a file where the game reads a folder of that name: the game ignores it"; break;
    case K::Misplaced: text = "is not where the game reads it: move it to {}"; break;
    case K::UnknownName: text = "has a name that the game does not read: it is ignored"; break;
    case K::UnknownFolder: text = "is a folder that the game does not read: everything in it is ignored"; break;
    case K::Spreadsheet: text = "is a spreadsheet file: the game reads only tables saved as CSV (UTF-8), in ExcelData/"; break;
    case K::Unreadable: text = "cannot be read: {}"; break;
    case K::Empty: text = "holds no file that the game reads: the game would play with its own tables only"; break;
    }
    if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

// The same sentences as `jiedai check` tells a teacher, in Chinese; the English stays in the log.
std::string notice_words(ContentNotice::Kind kind, std::string value) {
    using K = ContentNotice::Kind;
    std::string text;
    switch (kind) {
    case K::LinkLeadsOut: text = "是指向教材資料夾以外的連結，遊戲不會讀取；請把檔案本身放進來"; break;
    case K::BrokenLink: text = "是指不到任何檔案的連結（檔案不見了，或連結繞成一圈），遊戲不會讀取"; break;
    case K::NotAFile: text = "不是一般檔案（而是管線、通訊端或裝置），遊戲不會讀取"; break;
    case K::FolderForFile: text = "是資料夾，但遊戲在這裡讀的是同名的檔案，所以不會讀取"; break;
    case K::FileForFolder: text = "是檔案，但遊戲在這裡讀的是同名的資料夾，所以不會讀取"; break;
    case K::Misplaced: text = "不在遊戲讀取的位置；請移到 {}"; break;
    case K::UnknownName: text = "的檔名遊戲不認得，不會讀取；請對照 README.txt 裡的表格名稱"; break;
    case K::UnknownFolder: text = "是遊戲不會讀取的資料夾，裡面的檔案都不會用到"; break;
    case K::Spreadsheet: text = "是試算表檔案；遊戲只讀存成「CSV UTF-8」、放在 ExcelData/ 裡的表格"; break;
    case K::Unreadable: text = "無法讀取：{}"; break;
    case K::Empty: text = "裡沒有遊戲會讀取的檔案，遊戲只會用內建的表格"; break;
    }
    for (std::size_t at; (at = value.find(" or ")) != std::string::npos;) value.replace(at, 4, "或");
    if (const std::size_t at = text.find("{}"); at != std::string::npos) text.replace(at, 2, value);
    return text;
}

bool is_spreadsheet(const fs::path& file) {
    static const std::set<std::string> kinds = {".xlsx", ".xls", ".xlsm", ".ods", ".numbers"};
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return kinds.count(extension) > 0;
}

bool whole_number(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

bool inside(const fs::path& file, const fs::path& folder) {
    const auto [folder_end, unused] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return folder_end == folder.end();
}

// The shipped resources as the game knows them: which relative paths are files and folders.
class ShippedLayout {
public:
    explicit ShippedLayout(const fs::path& root) {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const fs::path relative = it->path().lexically_relative(root);
            if (it->is_directory(ec)) {
                folders_.insert(relative);
            } else if (it->is_regular_file(ec)) {
                files_.insert(relative);
                extensions_.insert(relative.extension());
                if (whole_number(relative.stem().string())) numbered_.insert(relative.parent_path() / relative.extension());
            }
        }
    }
    const std::set<fs::path>& files() const { return files_; }
    bool is_file(const fs::path& relative) const { return files_.count(relative) > 0; }
    bool is_folder(const fs::path& relative) const { return folders_.count(relative) > 0; }
    // A numbered file (a card picture) beside shipped numbered files of its kind is read too:
    // a teacher's longer table shows more cards.
    bool reads(const fs::path& relative) const {
        if (is_file(relative)) return true;
        return whole_number(relative.stem().string()) && numbered_.count(relative.parent_path() / relative.extension()) > 0;
    }
    bool reads_kind(const fs::path& relative) const { return extensions_.count(relative.extension()) > 0; }
    // Where the game reads files of this name, for a file put in the wrong folder.
    std::vector<fs::path> places_for(const fs::path& name) const {
        std::vector<fs::path> places;
        for (const fs::path& file : files_)
            if (file.filename() == name) places.push_back(file);
        return places;
    }

private:
    std::set<fs::path> files_, folders_, numbered_, extensions_;
};

// A folder of our own, made fresh and removed on every way out, whatever it then holds.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::random_device seed;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            fs::path candidate = fs::temp_directory_path() / ("jiedai-check-" + std::to_string(seed()));
            if (fs::create_directory(candidate)) path_ = candidate;
        }
        if (path_.empty()) throw fs::filesystem_error("no temporary folder could be made", std::error_code());
    }
    ~TemporaryFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Puts the file `source` (a real file, no link) at `relative` in the view, over what is there.
// `relative` is built from names read in a folder, never with "..", so nothing outside the
// view is ever written or removed.
void place(const fs::path& view, const fs::path& relative, const fs::path& source) {
    const fs::path target = view / relative;
    fs::create_directories(target.parent_path());
    fs::remove(target);
    std::error_code ec;
    fs::create_hard_link(source, target, ec);
    if (ec) fs::copy_file(source, target);
}

// Walks the content folder entry by entry without following a link blindly, and decides for
// each what the game would make of it: a file it reads (laid into the view) or a notice.
class ContentWalk {
public:
    ContentWalk(const fs::path& resources, const fs::path& content, const ShippedLayout& shipped, const fs::path* view)
        : game_(resources, content), content_(content), shipped_(shipped), view_(view) {
        std::error_code ec;
        real_content_ = fs::canonical(content, ec);
        if (ec) real_content_ = content;
        visited_.insert(real_content_);
        walk({});
        if (laid_.empty() && notices_.empty()) notices_.push_back({ContentNotice::Kind::Empty, content_, {}});
    }
    std::vector<ContentNotice> notices() && { return std::move(notices_); }
    const std::set<fs::path>& laid() const { return laid_; }

private:
    void notice(ContentNotice::Kind kind, const fs::path& relative, std::string value = {}) {
        notices_.push_back({kind, content_ / relative, std::move(value)});
    }

    void walk(const fs::path& folder) {
        std::error_code ec;
        std::vector<fs::path> names;
        for (auto it = fs::directory_iterator(content_ / folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
            names.push_back(it->path().filename());
        if (ec) return notice(ContentNotice::Kind::Unreadable, folder, ec.message());
        std::sort(names.begin(), names.end());
        for (const fs::path& name : names) visit(folder / name);
    }

    void visit(const fs::path& relative) {
        const fs::path entry = content_ / relative;
        std::error_code ec;
        const fs::file_status own = fs::symlink_status(entry, ec);
        if (ec) return notice(ContentNotice::Kind::Unreadable, relative, ec.message());
        const bool link = fs::is_symlink(own);
        const fs::file_status reached = link ? fs::status(entry, ec) : own;
        if (ec || !fs::exists(reached)) return notice(ContentNotice::Kind::BrokenLink, relative);
        const fs::path real = link ? fs::canonical(entry, ec) : fs::path();
        if (ec) return notice(ContentNotice::Kind::BrokenLink, relative);

        if (fs::is_directory(reached)) return visit_folder(relative, link ? real : fs::path());
        if (!fs::is_regular_file(reached)) return notice(ContentNotice::Kind::NotAFile, relative);
        visit_file(relative);
    }

    void visit_folder(const fs::path& relative, const fs::path& real) {
        using K = ContentNotice::Kind;
        if (!real.empty() && !inside(real, real_content_)) return notice(K::LinkLeadsOut, relative);
        if (shipped_.is_file(relative)) return notice(K::FolderForFile, relative);
        if (!shipped_.is_folder(relative)) return notice(K::UnknownFolder, relative);
        std::error_code ec;
        const fs::path key = real.empty() ? fs::canonical(content_ / relative, ec) : real;
        if (!visited_.insert(key).second) return notice(K::BrokenLink, relative);
        walk(relative);
    }

    void visit_file(const fs::path& relative) {
        using K = ContentNotice::Kind;
        if (shipped_.is_folder(relative)) return notice(K::FileForFolder, relative);
        if (!shipped_.reads(relative)) {
            if (is_spreadsheet(relative)) return notice(K::Spreadsheet, relative);
            if (const auto places = shipped_.places_for(relative.filename()); !places.empty()) {
                std::string where;
                for (const fs::path& place : places) where += (where.empty() ? "" : " or ") + place.generic_string();
                return notice(K::Misplaced, relative, where);
            }
            // Notes beside the tables (a README) are no business of the game's.
            if (shipped_.reads_kind(relative)) notice(K::UnknownName, relative);
            return;
        }
        // The game's own rule decides, so the view holds exactly what it would read.
        const fs::path resource = relative.parent_path() / relative.stem();
        std::optional<fs::path> file;
        try {
            file = game_.locate_if_present(resource.generic_string(), relative.extension().string());
        } catch (const host::Failure&) {
            return notice(K::LinkLeadsOut, relative);
        }
        if (!file || !game_.from_content(resource.generic_string(), relative.extension().string())) return;
        std::error_code ec;
        const fs::path source = fs::canonical(*file, ec);
        if (ec) return notice(K::BrokenLink, relative);
        if (std::ifstream probe(source, std::ios::binary); !probe) return notice(K::Unreadable, relative, "permission denied");
        laid_.insert(relative);
        if (view_) place(*view_, relative, source);
    }

    host::Resources game_;
    fs::path content_, real_content_;
    const ShippedLayout& shipped_;
    const fs::path* view_;
    std::set<fs::path> visited_;
    std::vector<ContentNotice> notices_;
    std::set<fs::path> laid_;  // relative paths of the content files the game reads
};

// Lays the shipped files into the view. They are the game's own, but are read with the same
// care: a name is taken as it is in its folder, and only regular files are laid in.
void lay_shipped(const fs::path& resources, const ShippedLayout& shipped, const fs::path& view) {
    for (const fs::path& relative : shipped.files()) {
        std::error_code ec;
        const fs::path source = fs::canonical(resources / relative, ec);
        if (!ec) place(view, relative, source);
    }
}

constexpr const char* kTablesOnlyInGame = "遊戲裡只能檢查 ExcelData 的表格；這個檔案請在電腦上用 jiedai check --content 檢查";

}  // namespace

std::string ContentNotice::message() const { return notice_text(kind, value); }
std::string ContentNotice::words() const { return notice_words(kind, value); }

std::vector<ContentNotice> content_notices(const fs::path& resources, const fs::path& content) {
    const ShippedLayout shipped(resources);
    return ContentWalk(resources, content, shipped, nullptr).notices();
}

int check_with_content(const fs::path& resources, const fs::path& content, std::ostream& out, std::string* summary,
                       CheckPlace place) {
    std::error_code ec;
    if (!fs::is_directory(content, ec)) {
        out << host::problem_line(content.string(), 0, "找不到這個教材資料夾；請確認路徑") << '\n';
        return 1;
    }
    try {
        const TemporaryFolder view;
        const ShippedLayout shipped(resources);
        lay_shipped(resources, shipped, view.path());
        ContentWalk walk(resources, content, shipped, &view.path());
        const std::set<fs::path> laid = walk.laid();
        const std::vector<ContentNotice> notices = std::move(walk).notices();
        // The game draws a teacher's own bank without the shipped plan, which names the shipped
        // topics; so does the check.
        const fs::path bank = "ExcelData/QuestionBank.csv", plan = "ExcelData/MockExamPlan.csv";
        if (laid.count(bank) && !laid.count(plan)) fs::remove(view.path() / plan, ec);
        // A problem in a file the teacher gave is named by the teacher's own path.
        host::CheckReport report(out, [&](const std::string& file) {
            return laid.count(fs::path(file)) ? (content / file).string() : file;
        });
        for (const ContentNotice& n : notices) report.problem(n.entry.string(), 0, n.words());
        const bool in_game = place == CheckPlace::PlayingGame;
        int beyond_tables = 0;
        if (in_game)
            for (const fs::path& file : laid)
                if (*file.begin() != "ExcelData") {
                    report.problem(file.generic_string(), 0, kTablesOnlyInGame);
                    ++beyond_tables;
                }
        const int problems = beyond_tables + host::run_checks(view.path(), report,
                                                              in_game ? host::CheckScope::FilesOnly : host::CheckScope::Everything);
        report.flush();
        if (summary) *summary = tables::passed_summary(view.path(), report);
        return problems + static_cast<int>(notices.size());
    } catch (const std::exception& e) {
        out << host::problem_line(content.string(), 0, notice_words(ContentNotice::Kind::Unreadable, e.what())) << '\n';
        return 1;
    }
}

std::vector<std::string> check_set_in_game(const fs::path& resources, const fs::path& content) {
    std::ostringstream out;
    if (check_with_content(resources, content, out, nullptr, CheckPlace::PlayingGame) == 0) return {};
    // The lines name the stored copy; the teacher knows each file by its own name.
    std::vector<std::string> problems;
    std::istringstream lines(out.str());
    const std::string prefix = content.string() + "/";
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) line.erase(at, prefix.size());
        if (!line.empty()) problems.push_back(line);
    }
    return problems;
}

}  // namespace app
