/*
 * Collects the case folders under the resource root and the content folder, reads each one and
 * keeps those without a problem. library() does this on the first call and stores the result in
 * one static Library, which find_case() searches and forget_library() empties. Each case goes
 * through read_case() and, if that gives a value, check_case(); one problem from either leaves it
 * out. check_cases() takes the same two steps over plain files under one root, but reports every
 * problem instead of the first.
 */
#include "books/case_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "books/cycle.h"
#include "host/assets.h"
#include "host/failure.h"
#include "host/logging.h"
#include "host/notices.h"
#include "host/resources.h"

namespace books {

namespace {

namespace fs = std::filesystem;

// Nullopt means there is no regular file of that name; an empty file gives an empty string. Binary
// mode keeps line endings as they are stored.
std::optional<std::string> read_file(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plain folder names only: a case id becomes part of a resource path.
bool usable_id(const std::string& id) {
    // The parameter is unsigned char because isalnum is undefined for negative values, which the
    // bytes of a UTF-8 name can be.
    return !id.empty() && id[0] != '.' && std::all_of(id.begin(), id.end(), [](unsigned char ch) {
        return std::isalnum(ch) || ch == '_' || ch == '-';
    });
}

// The flag is separate from the list because an empty list is also a finished result.
struct Library {
    bool read = false;
    std::vector<Case> cases;
};

Library& the_library() {
    static Library library;
    return library;
}

}  // namespace

std::vector<std::string> case_ids(const fs::path& root, const fs::path& content) {
    // The set merges a folder found under both roots into one id and sorts by bytes, so service_10
    // comes before service_2.
    std::set<std::string> ids;
    for (const fs::path& base : {root, content}) {
        std::error_code ec;
        if (base.empty() || !fs::is_directory(base / "Cases", ec)) continue;
        for (const auto& entry : fs::directory_iterator(base / "Cases", ec))
            if (entry.is_directory() && usable_id(entry.path().filename().string())) ids.insert(entry.path().filename().string());
    }
    return {ids.begin(), ids.end()};
}

const std::vector<Case>& library() {
    Library& l = the_library();
    if (l.read) return l.cases;
    // Set before any work, so an unreadable accounts list is reported once and not tried again
    // until forget_library().
    l.read = true;
    const host::Resources& resources = host::resources();
    tables::AccountList accounts;
    try {
        accounts = tables::AccountList::load();
    } catch (const host::Failure& f) {
        host::log_line(std::string("會計科目表無法讀取：") + f.what());
        host::notify_player("會計科目表無法讀取，會計循環這次沒有案例");
        return l.cases;
    }
    std::vector<std::string> refused;
    for (const std::string& id : case_ids(resources.root(), resources.content())) {
        const CaseFiles files = [&](const std::string& name) -> std::optional<std::string> {
            const std::string path = "Cases/" + id + "/" + name;
            if (!resources.exists(path, ".csv")) return std::nullopt;
            return resources.read(path, ".csv");
        };
        ReadResult r = read_case(id, files, accounts);
        std::vector<Problem> problems = r.problems;
        if (r.value) {
            const auto more = check_case(*r.value);
            problems.insert(problems.end(), more.begin(), more.end());
        }
        if (!problems.empty()) {
            // The first problem of a case stands for all of them in the log; the notice to the
            // player shows the first refused case and the count.
            const Problem& p = problems.front();
            host::log_line("案例無法使用：" + p.file + ":" + std::to_string(p.line) + ": " + p.message);
            refused.push_back(p.file + (p.line > 0 ? " 第 " + std::to_string(p.line) + " 行" : "") + "：" + p.message);
            continue;
        }
        l.cases.push_back(std::move(*r.value));
    }
    if (!refused.empty())
        host::notify_player("有 " + std::to_string(refused.size()) + " 個案例無法使用，已略過\n" + refused.front());
    return l.cases;
}

// The pointer leads into the kept list and is valid until forget_library().
const Case* find_case(const std::string& id) {
    for (const Case& c : library())
        if (c.id == id) return &c;
    return nullptr;
}

void forget_library() { the_library() = {}; }

void check_cases(const fs::path& root, host::CheckReport& report) {
    tables::AccountList accounts;
    try {
        // A missing accounts list is parsed as empty text.
        accounts = tables::AccountList::parse(read_file(root / (std::string(tables::kAccountsResource) + ".csv")).value_or(""),
                                              std::string(tables::kAccountsResource) + ".csv");
    } catch (const host::Failure&) {
        return;  // the accounts list's own check names what is wrong with it
    }
    for (const std::string& id : case_ids(root)) {
        const CaseFiles files = [&](const std::string& name) { return read_file(root / "Cases" / id / (name + ".csv")); };
        ReadResult r = read_case(id, files, accounts);
        std::vector<Problem> problems = r.problems;
        if (r.value) {
            const auto more = check_case(*r.value);
            problems.insert(problems.end(), more.begin(), more.end());
        }
        for (const Problem& p : problems) report.problem(p.file, p.line, p.message);
    }
}

namespace {
const host::CheckRegistration kCaseCheck("cases", check_cases);
}  // namespace

}  // namespace books
