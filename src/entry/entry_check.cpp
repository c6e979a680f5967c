/*
 * Reads the two entry tables under ExcelData and reports rows that do not make a proper journal
 * entry. check_table turns a table into rows, check_entry walks the lines of a row, and check_line
 * reports a bad line or adds its amount to the EntryTotals of that row. The balance is judged
 * after the last line, and is skipped when an amount or side could not be read.
 */
#include "entry/entry_check.h"

#include <fstream>
#include <sstream>

#include "entry/entry_stage.h"
#include "host/checks.h"
#include "tables/csv_sheet.h"

namespace entry {

namespace fs = std::filesystem;

std::optional<std::int64_t> parse_amount(const std::string& text) {
    // "$", then groups of digits split by commas: the first group 1 to 3 digits and not starting
    // with 0, every later group exactly 3 digits. Fifteen digits at most, far beyond any entry.
    if (text.size() < 2 || text[0] != '$' || text[1] < '1' || text[1] > '9') return std::nullopt;
    std::int64_t value = 0;
    int digits = 0;
    int group = 0;
    bool first_group = true;
    // The loop runs one step past the text so that its end closes the last group as a comma would.
    // "$12,000" closes a first group of 2 digits, then one of 3, and gives 12000; "$1234" fails
    // with a first group of 4, and "$12," with an empty last group.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            if (first_group ? group > 3 : group != 3) return std::nullopt;
            first_group = false;
            group = 0;
            continue;
        }
        // Fifteen digits stay well inside 64 bits, so the value below cannot overflow.
        if (text[i] < '0' || text[i] > '9' || ++digits > 15) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        ++group;
    }
    return value;
}

namespace {

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct EntryTotals {
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    // Turns false when a line's amount or side is unknown, since comparing partial sums would
    // report a false imbalance.
    bool readable = true;
};

template <class Stage>
void check_line(const typename Stage::Row& row, int line, const std::string& shown, int file_line,
                host::CheckReport& report, EntryTotals& totals) {
    const std::string field = line_suffix(line);
    const std::string& account = item_of<Stage>(row, line);
    const std::string& amount = amount_of<Stage>(row, line);
    const bool last = line == Stage::kLines - 1;
    if (account == kNoAccount) {
        if (!(Stage::kLastLineMayBeEmpty && last))
            report.problem(shown, file_line, "item" + field + " is \"無\"; only item_04 of a four-line entry may be");
        else if (!amount.empty())
            report.problem(shown, file_line, "item_04 is \"無\" but amount_04 is \"" + amount + "\"; leave it empty");
        // Such a line adds nothing and leaves the totals readable, so an entry of three lines is
        // still balanced over those three.
        return;
    }
    // There is no return here: the amount is still checked and counted, so one pass reports both
    // problems.
    if (account.empty()) report.problem(shown, file_line, "item" + field + " names no account");
    const auto value = parse_amount(amount);
    if (!value) {
        report.problem(shown, file_line,
                       "amount" + field + " \"" + amount + "\" is not written as the player sees it, e.g. \"$12,000\"");
        totals.readable = false;
        return;
    }
    const std::string& side = status_of<Stage>(row, line);
    if (side == "J") totals.debit += *value;
    else if (side == "D") totals.credit += *value;
    else totals.readable = false;  // the table check reports the side letter
}

template <class Stage>
void check_entry(const typename Stage::Row& row, const std::string& shown, int file_line,
                 host::CheckReport& report) {
    EntryTotals totals;
    for (int line = 0; line < Stage::kLines; ++line)
        check_line<Stage>(row, line, shown, file_line, report, totals);
    if (!totals.readable) return;
    // parse_amount rejects a leading 0, so a read amount is at least 1 and a total of 0 means that
    // no line stands on that side.
    if (totals.debit == 0 || totals.credit == 0)
        report.problem(shown, file_line, "the entry needs at least one debit line and one credit line");
    else if (totals.debit != totals.credit)
        report.problem(shown, file_line,
                       "debits " + std::to_string(totals.debit) + " and credits " + std::to_string(totals.credit) +
                           " differ; an entry must balance");
}

template <class Stage, class Table>
void check_table(const fs::path& root, host::CheckReport& report) {
    const std::string shown = std::string("ExcelData/") + Table::kName + ".csv";
    const fs::path file = root / shown;
    // A missing or unreadable table is the table check's problem; there is nothing to add.
    if (!fs::is_regular_file(file)) return;
    try {
        const tables::CsvSheet sheet = tables::parse_csv(read_file(file), shown);
        if (!sheet.has_header) return;
        // All rows are read before the first is checked, so a Failure here ends this table with no
        // entry checked. The loop relies on row i coming from record i for its line number.
        const auto rows = tables::read_rows<typename Stage::Row>(sheet, shown);
        for (std::size_t i = 0; i < rows.size(); ++i) check_entry<Stage>(rows[i], shown, sheet.records[i].line, report);
    } catch (const host::Failure&) {
    }
}

const host::CheckRegistration kEntryCheck("entry tables", [](const fs::path& root, host::CheckReport& report) {
    check_entry_tables(root, report);
});

}  // namespace

void check_entry_tables(const fs::path& resources_root, host::CheckReport& report) {
    check_table<TwoLineEntry, Project_001>(resources_root, report);
    check_table<FourLineEntry, Stage3_Level2>(resources_root, report);
}

int check_entry_tables(const fs::path& resources_root, std::ostream& out) {
    host::CheckReport report(out);
    check_entry_tables(resources_root, report);
    return report.count();
}

}  // namespace entry
