/*
 * Checks the entry practice tables: each question must fit its title box, each line must have an
 * account, a well-formed amount and a side, and debits must equal credits. A sheet passes through
 * check_sheet to check_entry, which runs check_line on every line and judges the balance from the
 * totals gathered. The same checks serve two callers: the tables on disk, where every problem is
 * reported, and a single table's text, where only the first is returned. The sides flag tells them
 * apart, since the side letter of tables on disk is reported by another check.
 */
#include "entry/entry_check.h"

#include <sstream>

#include "entry/entry_stage.h"
#include "host/checks.h"
#include "host/text_fit.h"
#include "tables/csv_sheet.h"
#include "tables/sheet_cache.h"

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
    // Runs one step past the last character so that the final group is closed by the same test as
    // a comma. "$12,000" gives 12000; "$1234" fails with a first group of four, and "$12," with an
    // empty last group.
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ',') {
            if (first_group ? group > 3 : group != 3) return std::nullopt;
            first_group = false;
            group = 0;
            continue;
        }
        // The digit limit also keeps value well inside 64 bits.
        if (text[i] < '0' || text[i] > '9' || ++digits > 15) return std::nullopt;
        value = value * 10 + (text[i] - '0');
        ++group;
    }
    return value;
}

namespace {

std::string grouped(std::int64_t amount) {
    std::string digits = std::to_string(amount), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the
        // 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Sums for one entry. readable turns false when a line's amount or side cannot be read, and the
// balance is then not judged, as partial sums would give a misleading second problem.
struct EntryTotals {
    std::int64_t debit = 0;
    std::int64_t credit = 0;
    bool readable = true;
};

template <class Stage>
void check_line(const typename Stage::Row& row, int line, const std::string& shown, int file_line,
                host::CheckReport& report, EntryTotals& totals, bool sides) {
    const std::string field = line_suffix(line);
    const std::string& account = item_of<Stage>(row, line);
    const std::string& amount = amount_of<Stage>(row, line);
    const bool last = line == Stage::kLines - 1;
    // A 無 line adds nothing to the totals and leaves readable as it is, so the remaining lines are
    // still checked for balance.
    if (account == kNoAccount) {
        if (!(Stage::kLastLineMayBeEmpty && last))
            report.problem(shown, file_line, "item" + field + " 寫成「無」；只有四行分錄表的 item_04 可以寫「無」（表示只有三行）");
        else if (!amount.empty())
            report.problem(shown, file_line, "item_04 是「無」，amount_04 卻寫了「" + amount + "」；沒有第四行時 amount_04 請留空");
        return;
    }
    // There is no return here: the amount and side are still read, so one pass can report several
    // faults of a line.
    if (account.empty()) report.problem(shown, file_line, "item" + field + " 沒有填科目；請填科目名稱");
    const auto value = parse_amount(amount);
    if (!value) {
        report.problem(shown, file_line,
                       "amount" + field + " 寫成「" + amount + "」；金額請照畫面的寫法，如「$12,000」（$ 加上每三位一個逗號）");
        totals.readable = false;
        return;
    }
    const std::string& side = status_of<Stage>(row, line);
    if (side == "J") totals.debit += *value;
    else if (side == "D") totals.credit += *value;
    else {
        totals.readable = false;  // `jiedai check` has the table check report the side letter
        if (sides)
            report.problem(shown, file_line, "status" + field + " 寫成「" + side + "」；借方請寫 J、貸方請寫 D");
    }
}

// Counts UTF-8 characters by skipping continuation bytes, so 「字A」, four bytes long, counts as 2.
int characters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The most full-width characters that fit a box at a size, for the message.
int most_characters(host::Rect box, float size) {
    // The text is always one character ahead of n, so if three fit and a fourth does not, the
    // result is 3. The cap of 1000 ends the loop for a box that never fills.
    std::string text = "字";
    int n = 0;
    while (host::text_fits(text, box, size) && n < 1000) ++n, text += "字";
    return n;
}

template <class Stage>
void check_text_fits(const typename Stage::Row& row, const std::string& shown, int file_line, bool composed,
                     host::CheckReport& report) {
    const std::string& text = row.Questiontitle();
    auto refuse = [&](const char* where, host::Rect box, float size) {
        report.problem(shown, file_line,
                       "題目 " + std::to_string(characters(text)) + " 字，縮到最小字仍放不進" + where + "（最多約 " +
                           std::to_string(most_characters(box, size)) + " 字）；請縮短題目");
    };
    // At most one problem per title: the compose box is tried only when the practice box already
    // fits, and only for rows offered there.
    if (!host::text_fits(text, kEntryTitleBox, kEntryTitleMinSize)) refuse("分錄練習的題目框", kEntryTitleBox, kEntryTitleMinSize);
    else if (composed && !host::text_fits(text, kComposeTitleBox, kComposeTitleMinSize))
        refuse("「自己做分錄」的題目框", kComposeTitleBox, kComposeTitleMinSize);
}

template <class Stage>
void check_entry(const typename Stage::Row& row, const std::string& shown, int file_line,
                 host::CheckReport& report, bool sides, bool composed) {
    check_text_fits<Stage>(row, shown, file_line, composed, report);
    EntryTotals totals;
    for (int line = 0; line < Stage::kLines; ++line)
        check_line<Stage>(row, line, shown, file_line, report, totals, sides);
    if (!totals.readable) return;
    // parse_amount accepts no zero amount, so a zero total means the entry has no line on that
    // side.
    if (totals.debit == 0 || totals.credit == 0)
        report.problem(shown, file_line, "這筆分錄至少要有一行借方（J）和一行貸方（D）");
    else if (totals.debit != totals.credit)
        report.problem(shown, file_line,
                       "借方合計 " + grouped(totals.debit) + " 與貸方合計 " + grouped(totals.credit) +
                           " 不相等；請更正金額或借貸方向，讓分錄平衡");
}

template <class Stage>
void check_sheet(const tables::CsvSheet& sheet, const std::string& shown, host::CheckReport& report, bool sides) {
    // Without a header the columns cannot be matched by name, so no rows are read.
    if (!sheet.has_header) return;
    const auto rows = tables::read_rows<typename Stage::Row>(sheet, shown);
    const int compose = sheet.column("compose");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i is paired with record i to reach the raw compose cell and the line number. Only
        // the exact text FALSE keeps a row out; a record too short to have the cell counts as
        // composed.
        const auto& cells = sheet.records[i].cells;
        // A table without the column gives every row to 自己做分錄.
        const bool composed = compose < 0 || static_cast<std::size_t>(compose) >= cells.size() ||
                              cells[static_cast<std::size_t>(compose)] != "FALSE";
        check_entry<Stage>(rows[i], shown, sheet.records[i].line, report, sides, composed);
    }
}

template <class Stage>
void check_text(const std::string& text, const std::string& shown, host::CheckReport& report, bool sides) {
    check_sheet<Stage>(tables::parse_csv(text, shown), shown, report, sides);
}

// Stage gives the layout of an entry's lines and Table the file name, so the pair passed in must
// belong together.
template <class Stage, class Table>
void check_table(const fs::path& root, host::CheckReport& report) {
    const std::string shown = std::string("ExcelData/") + Table::kName + ".csv";
    const fs::path file = root / shown;
    // A missing or unreadable table is the table check's problem; there is nothing to add.
    if (!fs::is_regular_file(file)) return;
    try {
        check_sheet<Stage>(*tables::sheets_of(report).sheet(file, shown), shown, report, false);
    } catch (const host::Failure&) {
    }
}

// The first problem of a table's text in row order, as `jiedai check` words it.
template <class Stage>
std::optional<std::string> first_problem(const std::string& text, const std::string& shown) {
    std::ostringstream words;
    {
        host::CheckReport report(words);
        try {
            // Passes true for sides because no separate table check runs on this text, so a bad
            // side letter has to be reported here.
            check_text<Stage>(text, shown, report, true);
        } catch (const tables::CellFailure& f) {
            report.problem(shown, f.line(), tables::cell_failure_message(f));
        } catch (const host::Failure& f) {
            report.problem(shown, 0, f.what());
        }
        if (report.count() == 0) return std::nullopt;
    }
    std::string first = words.str();
    // Keeps the first line of the report, or all of it if there is no line break.
    return first.substr(0, first.find('\n'));
}

const host::CheckRegistration kEntryCheck("entry tables", [](const fs::path& root, host::CheckReport& report) {
    check_entry_tables(root, report);
});

}  // namespace

void check_entry_tables(const fs::path& resources_root, host::CheckReport& report) {
    check_table<TwoLineEntry, Project_001>(resources_root, report);
    check_table<FourLineEntry, Stage3_Level2>(resources_root, report);
}

std::optional<std::string> first_entry_problem(const std::string& table, const std::string& csv_text) {
    const std::string shown = "ExcelData/" + table + ".csv";
    // Any name other than the two-line table's is read with the four-line layout.
    if (table == Project_001::kName) return first_problem<TwoLineEntry>(csv_text, shown);
    return first_problem<FourLineEntry>(csv_text, shown);
}

// Writes the problems to out and returns how many there were, so 0 means none were found.
int check_entry_tables(const fs::path& resources_root, std::ostream& out) {
    host::CheckReport report(out);
    check_entry_tables(resources_root, report);
    return report.count();
}

}  // namespace entry
