// The question bank's rule of `jiedai check`: topic, four different choices, a key, an explanation.
#include "tables/bank_check.h"

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "tables/csv_sheet.h"
#include "tables/question_bank.h"

namespace tables {
namespace {

namespace fs = std::filesystem;

const char* const kBank = "ExcelData/QuestionBank.csv";
const std::array<const char*, 4> kChoices = {"choice_a", "choice_b", "choice_c", "choice_d"};

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The cell of a column, or "" when the column or the cell is missing (a short row).
std::string cell(const CsvRecord& record, int column) {
    return column >= 0 && column < static_cast<int>(record.cells.size()) ? record.cells[column] : std::string();
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool blank(const std::string& text) { return trimmed(text).empty(); }

void check_row(const CsvSheet& sheet, const CsvRecord& row, host::CheckReport& report) {
    const auto problem = [&](const std::string& what) { report.problem(kBank, row.line, what); };
    const std::string no = cell(row, sheet.column("no"));
    if (blank(cell(row, sheet.column("topic")))) problem("question " + no + " has no topic");
    if (!question_fits_panel(cell(row, sheet.column("question"))))
        problem("question " + no + " is too long for its panel, even in the smallest letters");
    // Maps each trimmed choice to the letter that first used it, so a repeat can name both: 現金
    // under A and again under C is reported as choices A and C.
    std::map<std::string, char> first_letter;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        // The panels show choices trimmed, so " 現金" and "現金" are the same button.
        const std::string choice = trimmed(cell(row, sheet.column(kChoices[i])));
        // Emptiness is tested first, so two empty choices are each reported as empty and not as
        // the same text. The length test comes last and so sees only a choice that is filled and
        // new.
        if (blank(choice)) {
            problem(std::string("question ") + no + ": choice " + letter + " is empty; every question has four choices");
        } else if (auto [it, fresh] = first_letter.emplace(choice, letter); !fresh) {
            problem("question " + no + ": choices " + it->second + " and " + letter + " are the same, \"" + choice + "\"");
        } else if (!choice_fits_panel(static_cast<int>(i), choice)) {
            problem(std::string("question ") + no + ": choice " + letter + " is too long for its button on the panel");
        }
    }
    // The key is compared untrimmed, so "A " with a trailing space is refused, as is a lower-case
    // a. The size test also refuses an empty cell before its first character is looked at.
    const std::string key = cell(row, sheet.column("answer"));
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'D')
        problem("question " + no + ": the answer is \"" + key + "\"; it must be one letter, A to D");
    // When the whole column is absent the header line has already been reported, so the rows stay
    // silent instead of repeating it.
    if (sheet.column("explanation") >= 0 && blank(cell(row, sheet.column("explanation"))))
        problem("question " + no + " has no explanation");
}

// With N rows, N numbers that all lie in 1 to N and do not repeat must cover the range, so no
// separate search for gaps is needed. Three rows numbered 1, 2, 2 give one problem, on the second
// 2.
void check_numbers(const CsvSheet& sheet, host::CheckReport& report) {
    const int count = static_cast<int>(sheet.records.size());
    std::set<int> seen;
    for (const CsvRecord& row : sheet.records) {
        const std::string no = cell(row, sheet.column("no"));
        int number = 0;
        std::size_t used = 0;
        // stoi throws on text without a leading number and on one too large for int; both end as
        // used = 0 and get the same message as a number out of range.
        try {
            number = std::stoi(no, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        // Comparing used with the length refuses trailing characters: "3a" reads as 3 but uses one
        // of two characters. "03" is accepted and counts as 3, so it clashes with a plain 3.
        if (used == 0 || used != no.size() || number < 1 || number > count)
            report.problem(kBank, row.line, "no \"" + no + "\" is not a number from 1 to " + std::to_string(count));
        else if (!seen.insert(number).second)
            report.problem(kBank, row.line, "no " + no + " again; numbers run 1 to " + std::to_string(count) + " once each");
    }
}

}  // namespace

void check_question_bank(const fs::path& resources_root, host::CheckReport& report) {
    const fs::path file = resources_root / kBank;
    if (!fs::is_regular_file(file)) {
        report.problem(kBank, 1, "the question bank is missing");
        return;
    }
    CsvSheet sheet;
    try {
        sheet = parse_csv(read_file(file), kBank);
    } catch (const CellFailure& f) {
        // detail() is the bare message; what() would repeat the file and line that the report is
        // given separately.
        report.problem(kBank, f.line(), "column " + std::to_string(f.column()) + ": " + f.detail());
        return;
    }
    if (!sheet.has_header) {
        report.problem(kBank, 1, "the file is empty: no header row, no questions");
        return;
    }
    // All missing columns are reported before giving up. Going on to the rows would turn one
    // missing topic column into a problem on every row, because cell() gives "" for it.
    bool columns = true;
    for (const char* name : {"no", "topic", "question", "choice_a", "choice_b", "choice_c", "choice_d", "answer"})
        if (sheet.column(name) < 0) {
            report.problem(kBank, sheet.header_line, std::string("the header has no column \"") + name + "\"");
            columns = false;
        }
    if (!columns) return;
    if (sheet.column("explanation") < 0)
        report.problem(kBank, sheet.header_line,
                       "the header has no column \"explanation\": every question needs one (why the key is right)");
    if (sheet.records.size() < 2)
        report.problem(kBank, sheet.header_line, "the bank has " + std::to_string(sheet.records.size()) +
                                                     " question(s); a quiz needs at least 2");
    check_numbers(sheet, report);
    for (const CsvRecord& row : sheet.records) check_row(sheet, row, report);
}

namespace {
const host::CheckRegistration kBankCheck("question bank", check_question_bank);
}  // namespace

}  // namespace tables
