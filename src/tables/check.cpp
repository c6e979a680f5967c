// The table check of `jiedai check`: what the quizzes need of their data.
//
// Question tables: every file reads as its row record; rows numbered 1 to N, each once; at
// least two rows; the two direction flags of an account differ. Stage-1 tables: every
// classification is the label of an answer button of its level in some scene, and every
// number has its card picture. Entry tables: every line's side is J or D (a fourth line
// marked "無" excepted). The character and formula sheets must read as their rows.
#include "tables/check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "host/checks.h"
#include "host/value.h"
#include "tables/bank_check.h"
#include "tables/sheet_cache.h"
#include "tables/sheets.h"

namespace tables {

namespace {

namespace fs = std::filesystem;

// Rows of one table beside the lines they came from. The checks use one index for both vectors, so
// rows[i] must stay the row read from line lines[i]; sorting or filtering only one of them would
// send problems to the wrong line.
template <class Row>
struct CheckedTable {
    std::string shown;
    int header_line = 1;
    std::vector<Row> rows;
    std::vector<int> lines;
};

// Gives nothing when the file is absent, has no header or holds a cell that does not read, so
// callers skip their row checks. Those faults are reported here, except that an absent file is
// silent when required is false. Only a CellFailure is caught; other exceptions pass to the
// caller.
template <class T>
std::optional<CheckedTable<typename T::RowType>> read_table(const fs::path& root, host::CheckReport& report,
                                                            bool required) {
    CheckedTable<typename T::RowType> t;
    t.shown = std::string("ExcelData/") + T::kName + ".csv";
    const fs::path file = root / t.shown;
    if (!fs::is_regular_file(file)) {
        if (required) report.problem(t.shown, 0, "找不到這個表格檔案；請放回 ExcelData 資料夾");
        return std::nullopt;
    }
    try {
        const CsvSheet& sheet = *sheets_of(report).sheet(file, t.shown);
        if (!sheet.has_header) {
            report.problem(t.shown, 0, "檔案是空的：沒有標題列，也沒有題目；請從範本複製標題列再填題目");
            return std::nullopt;
        }
        t.header_line = sheet.header_line;
        t.rows = read_rows<typename T::RowType>(sheet, t.shown);
        // One line is kept per record, in record order, to pair with the rows just read.
        for (const CsvRecord& r : sheet.records) t.lines.push_back(r.line);
    } catch (const CellFailure& f) {
        report.problem(t.shown, f.line(), cell_failure_message(f));
        return std::nullopt;
    }
    return t;
}

// Reports number faults without stopping at the first. With four rows numbered 1, 2, 2, 5, n is 4:
// the second 2 is reported as a duplicate, 5 as out of range, and then 3 and 4 as missing. One
// wrong number therefore usually gives two problems, one on its row and one on the header line.
template <class Row>
void check_numbers(const CheckedTable<Row>& t, host::CheckReport& report) {
    const int n = static_cast<int>(t.rows.size());
    if (n < 2)
        report.problem(t.shown, t.header_line,
                       "表格只有 " + std::to_string(n) + " 列題目；出題至少要 2 列，請再加題目");
    std::map<int, int> first_line;
    for (std::size_t i = 0; i < t.rows.size(); ++i) {
        const int no = t.rows[i].No();
        if (no < 1 || no > n)
            report.problem(t.shown, t.lines[i],
                           "編號 no 是 " + std::to_string(no) + "，不在 1 到 " + std::to_string(n) +
                               "（題目列數）之間；請把編號改成 1 到 " + std::to_string(n) + " 各用一次");
        else if (auto [it, fresh] = first_line.emplace(no, t.lines[i]); !fresh)
            report.problem(t.shown, t.lines[i],
                           "編號 " + std::to_string(no) + " 與第 " + std::to_string(it->second) +
                               " 列重複，這一列永遠不會出題；請改用沒用過的編號");
    }
    // Missing numbers have no row of their own, so they are reported on the header line. An empty
    // table skips this loop and gets only the row-count problem.
    for (int k = 1; k <= n; ++k)
        if (!first_line.contains(k))
            report.problem(t.shown, t.header_line,
                           "沒有一列的編號是 " + std::to_string(k) + "；編號必須從 1 連續編到 " + std::to_string(n));
}

// --- answer-button labels of the scenes ----------------------------------------------------

struct ButtonLabels {
    std::set<std::string> labels;
    // Kept apart from labels because a button without readable text sets seen but adds no label.
    bool seen = false;
};

// Gives the first component of that class, or null when the object has no components array or no
// match. The pointer points into object, so it is valid only while the parsed document lives.
const host::Value* component_of(const host::Value& object, const std::string& cls) {
    if (const host::Value* comps = object.find("components"); comps && comps->is_array())
        for (const host::Value& c : comps->as_array())
            if (const host::Value* name = c.find("class"); name && name->is_string() && name->as_string() == cls)
                return &c;
    return nullptr;
}

// Looks at direct children only; a grandchild with the name is not found.
const host::Value* child_named(const host::Value& object, const std::string& name) {
    if (const host::Value* kids = object.find("children"); kids && kids->is_array())
        for (const host::Value& k : kids->as_array())
            if (const host::Value* n = k.find("name"); n && n->is_string() && n->as_string() == name) return &k;
    return nullptr;
}

int line_mentioning(const std::string& text, const std::string& needle) {
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
        if (line.find(needle) != std::string::npos) return n;
    return 1;
}

struct SceneFile {
    std::string shown;
    std::string text;
};

// Walks the object and all its descendants, adding the words of each button of the class to out. A
// button's label is the text of the TextLabel on its direct child "Text"; if any link of that
// chain is missing, the button is reported and the walk goes on.
void collect_labels(const host::Value& object, const SceneFile& scene, const std::string& button_class,
                    ButtonLabels& out, host::CheckReport& report) {
    if (component_of(object, button_class)) {
        out.seen = true;
        const host::Value* text = child_named(object, "Text");
        const host::Value* label = text ? component_of(*text, "TextLabel") : nullptr;
        const host::Value* words = label ? label->find("text") : nullptr;
        const std::string name = object.find("name") ? object.find("name")->as_string() : "?";
        // The name is searched with its quotes, so "Answer1" does not stop at a line holding
        // "Answer10".
        if (words && words->is_string()) out.labels.insert(words->as_string());
        else
            report.problem(scene.shown, line_mentioning(scene.text, "\"" + name + "\""),
                           button_class + " on " + name + " has no child \"Text\" with a text label");
    }
    if (const host::Value* kids = object.find("children"); kids && kids->is_array())
        for (const host::Value& k : kids->as_array()) collect_labels(k, scene, button_class, out, report);
}

// Reads the .json files directly in the scenes folder, not those in subfolders. A missing folder
// gives an empty list, which later shows up as no scene having an answer button.
std::vector<SceneFile> read_scenes(const fs::path& root) {
    std::vector<SceneFile> scenes;
    const fs::path folder = root / "scenes";
    if (!fs::is_directory(folder)) return scenes;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            scenes.push_back({"scenes/" + entry.path().filename().string(), read_file(entry.path())});
    // Directory iteration has no fixed order; sorting by name makes the problems come out in the
    // same order on each run.
    std::sort(scenes.begin(), scenes.end(), [](auto& a, auto& b) { return a.shown < b.shown; });
    return scenes;
}

// Gathers one button class over all scenes into a single set, so a label found in any scene is
// accepted. Each call parses the scene texts again.
ButtonLabels labels_of(const std::vector<SceneFile>& scenes, const std::string& button_class,
                       host::CheckReport& report) {
    ButtonLabels out;
    for (const SceneFile& scene : scenes) {
        host::Value doc;
        try {
            doc = host::Value::parse_json(scene.text);
        } catch (const host::Failure&) {
            continue;  // the scene check reports unreadable scenes
        }
        if (const host::Value* objects = doc.find("objects"); objects && objects->is_array())
            for (const host::Value& o : objects->as_array()) collect_labels(o, scene, button_class, out, report);
    }
    return out;
}

// --- the checks ----------------------------------------------------------------------------

template <class T>
void check_account_table(const fs::path& root, const std::vector<SceneFile>& scenes, const std::string& button_class,
                         const std::string& card_folder, host::CheckReport& report) {
    auto t = read_table<T>(root, report, true);
    if (!t) return;
    check_numbers(*t, report);
    const ButtonLabels buttons = labels_of(scenes, button_class, report);
    // Without any button every classification would fail, so this is said once on the header line
    // and the guard in the loop below keeps the rows quiet about it.
    if (!buttons.seen)
        report.problem(t->shown, t->header_line, "沒有任何畫面有作答這個表格的按鈕（" + button_class + "）");
    for (std::size_t i = 0; i < t->rows.size(); ++i) {
        const auto& row = t->rows[i];
        if (buttons.seen && !buttons.labels.contains(row.Assetaccounts()))
            report.problem(t->shown, t->lines[i],
                           row.Questiontitle() + " 的分類寫成「" + row.Assetaccounts() +
                               "」，不是作答按鈕上的字；請寫 資產、負債、權益、收入 或 費用");
        // Equal flags mean both TRUE or both FALSE; either way the account has no opposite sides
        // for increase and decrease.
        if (row.Higherstatusbool() == row.Lowerstatusbool())
            report.problem(t->shown, t->lines[i],
                           row.Questiontitle() + " 的增加與減少記在同一方；higherstatusbool 與 lowerstatusbool 必須一個 TRUE、一個 FALSE");
        // Number 7 with the folder "Lumeria/Level 1/" gives "Lumeria/Level 1/7.png" under root.
        // The folder text must end in a slash, because the number is appended directly.
        const std::string picture = card_folder + std::to_string(row.No()) + ".png";
        if (!fs::is_regular_file(root / picture))
            report.problem(t->shown, t->lines[i], "找不到卡片圖 " + picture + "；請放入這張圖，或讓編號對上已有的圖");
    }
}

bool is_side(const std::string& s) { return s == "J" || s == "D"; }

// entry_line counts from 1 and completes the column name: 2 gives status_02.
void side_problem(host::CheckReport& report, const std::string& shown, int line, int entry_line,
                  const std::string& side) {
    report.problem(shown, line,
                   "status_0" + std::to_string(entry_line) + " 寫成「" + side + "」；借方請寫 J、貸方請寫 D");
}

void check_entry_tables(const fs::path& root, host::CheckReport& report) {
    if (auto t = read_table<Project_001>(root, report, true)) {
        check_numbers(*t, report);
        for (std::size_t i = 0; i < t->rows.size(); ++i) {
            const auto& r = t->rows[i];
            if (!is_side(r.Status_01())) side_problem(report, t->shown, t->lines[i], 1, r.Status_01());
            if (!is_side(r.Status_02())) side_problem(report, t->shown, t->lines[i], 2, r.Status_02());
        }
    }
    if (auto t = read_table<Stage3_Level2>(root, report, true)) {
        check_numbers(*t, report);
        for (std::size_t i = 0; i < t->rows.size(); ++i) {
            const auto& r = t->rows[i];
            const std::string sides[] = {r.Status_01(), r.Status_02(), r.Status_03(), r.Status_04()};
            // k counts from 0, so k == 3 is the fourth line. Its side may be anything when Item_04
            // is exactly "無"; the first three lines have no such exception.
            for (int k = 0; k < 4; ++k)
                if (!is_side(sides[k]) && !(k == 3 && r.Item_04() == "無"))
                    side_problem(report, t->shown, t->lines[i], k + 1, sides[k]);
        }
    }
}

// Scenes are read once and shared by both account tables.
void check_tables(const fs::path& root, host::CheckReport& report) {
    const std::vector<SceneFile> scenes = read_scenes(root);
    check_account_table<Stage1_Level1>(root, scenes, "S1L1AnswerButton", "Lumeria/Level 1/", report);
    check_account_table<Stage1_Level2>(root, scenes, "S1L2AnswerButton", "Lumeria/Level 2/", report);
    check_entry_tables(root, report);
    // The rows are thrown away: reading them is the check, since read_table reports what fails.
    // The formula sheet may be absent, the character sheet may not.
    read_table<CharacterCC>(root, report, true);
    read_table<CharacterFormula>(root, report, false);
}

// Constructing this object during static initialisation registers the check.
const host::CheckRegistration kTables("tables", check_tables);

}  // namespace

std::string passed_summary(const fs::path& root, host::CheckReport& report) {
    SheetCache& sheets = sheets_of(report);
    auto rows = [&](const std::string& shown) -> std::size_t {
        try {
            // An absent table, or one that fails to read, counts as 0 rows, so the summary is
            // still made.
            return fs::is_regular_file(root / shown) ? sheets.sheet(root / shown, shown)->records.size() : 0;
        } catch (const host::Failure&) {
            return 0;
        }
    };
    const std::size_t questions = rows("ExcelData/QuestionBank.csv");
    const std::size_t entries =
        rows(std::string("ExcelData/") + Project_001::kName + ".csv") + rows(std::string("ExcelData/") + Stage3_Level2::kName + ".csv");
    // Stays empty when the bank is absent or its reading fails, and then the second line is left
    // out.
    std::string shares;
    try {
        const std::string bank = "ExcelData/QuestionBank.csv";
        if (fs::is_regular_file(root / bank)) shares = longest_key_summary(*sheets.key_shares(root / bank, bank));
    } catch (const host::Failure&) {
    }
    return "全部通過：" + std::to_string(questions) + " 題、" + std::to_string(entries) + " 筆分錄" +
           (shares.empty() ? "" : "\n" + shares);
}

int run_check(const std::filesystem::path& resources_root, std::ostream& out) {
    host::CheckReport report(out);
    // Called directly, so the other registered checks do not run.
    check_tables(resources_root, report);
    return report.count();
}

}  // namespace tables
