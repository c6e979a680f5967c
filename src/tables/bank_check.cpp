// The question bank's rule of `jiedai check`: topic, four different choices, a key, an explanation.
#include "tables/bank_check.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "tables/csv_sheet.h"
#include "tables/question_bank.h"
#include "tables/sheet_cache.h"

namespace tables {
namespace {

namespace fs = std::filesystem;

const char* const kBank = "ExcelData/QuestionBank.csv";
// The order carries meaning: index 0 is choice A and 3 is D, both in the messages and in the call
// that measures the button.
const std::array<const char*, 4> kChoices = {"choice_a", "choice_b", "choice_c", "choice_d"};
// Roughly what the smallest letters hold, said to the teacher (the fit itself is measured).
constexpr int kQuestionMostCharacters = 147, kChoiceMostCharacters = 80;

// The cell of a column, or "" when the column or the cell is missing (a short row).
const std::string& cell(const CsvRecord& record, int column) {
    // Static because the function returns a reference, which has to outlive the call.
    static const std::string none;
    return column >= 0 && column < static_cast<int>(record.cells.size()) ? record.cells[std::size_t(column)] : none;
}

// Strips ASCII blanks only; a full-width space stays and counts as text. Once first is found, the
// search from the end finds something too.
std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool blank(const std::string& text) { return trimmed(text).empty(); }

int characters(const std::string& text);

// Where the bank's columns are, found once for all its rows.
struct BankColumns {
    // A heading that is not in the sheet leaves a negative index here, which cell() turns into an
    // empty text.
    explicit BankColumns(const CsvSheet& sheet)
        : no(sheet.column("no")), topic(sheet.column("topic")), question(sheet.column("question")),
          answer(sheet.column("answer")), explanation(sheet.column("explanation")) {
        for (std::size_t i = 0; i < kChoices.size(); ++i) choices[i] = sheet.column(kChoices[i]);
    }
    int no, topic, question, answer, explanation;
    std::array<int, 4> choices{};
};

// Goes on after each problem, so one run reports everything wrong with the row.
void check_row(const BankColumns& columns, const CsvRecord& row, host::CheckReport& report) {
    const auto problem = [&](const std::string& what) { report.problem(kBank, row.line, what); };
    const std::string no = cell(row, columns.no);
    if (blank(cell(row, columns.topic))) problem("第 " + no + " 題沒有主題；請在 topic 填上主題");
    if (!question_fits_panel(cell(row, columns.question)))
        problem("第 " + no + " 題的題目有 " + std::to_string(characters(cell(row, columns.question))) +
                " 字，縮到最小字仍放不進題板（約 " + std::to_string(kQuestionMostCharacters) + " 字）；請縮短題目");
    // Maps each trimmed choice to the letter that had it first. Blank choices never enter it, so
    // two empty ones are reported as empty, not as equal.
    std::map<std::string, char> first_letter;
    for (std::size_t i = 0; i < kChoices.size(); ++i) {
        const char letter = static_cast<char>('A' + i);
        // The panels show choices trimmed, so " 現金" and "現金" are the same button.
        const std::string choice = trimmed(cell(row, columns.choices[i]));
        if (blank(choice)) {
            problem("第 " + no + " 題的選項 " + letter + " 是空的；每題要有四個選項");
        } else if (auto [it, fresh] = first_letter.emplace(choice, letter); !fresh) {
            // emplace keeps the first entry: with 現金, 存貨, 現金, 現金 both C and D are reported against
            // A.
            problem("第 " + no + " 題的選項 " + it->second + " 與 " + letter + " 相同（「" + choice + "」）；請改成四個不同的選項");
        } else if (!choice_fits_panel(static_cast<int>(i), choice)) {
            problem("第 " + no + " 題的選項 " + letter + " 有 " + std::to_string(characters(choice)) +
                    " 字，縮到最小字仍放不進按鈕（約 " + std::to_string(kChoiceMostCharacters) + " 字）；請縮短選項");
        }
    }
    const std::string key = cell(row, columns.answer);
    // The key is compared untrimmed and in capitals: "a" and "A " are both refused.
    if (key.size() != 1 || key[0] < 'A' || key[0] > 'D')
        problem("第 " + no + " 題的答案寫成「" + key + "」；請填 A、B、C、D 其中一個字母");
    // Without the column the header line has already been reported once; the index test prevents a
    // repeat on every row.
    if (columns.explanation >= 0 && blank(cell(row, columns.explanation)))
        problem("第 " + no + " 題沒有解析；請在 explanation 寫出答案為何正確、最容易選錯的選項錯在哪裡");
}

int characters(const std::string& text) {
    int n = 0;
    // Counts the bytes that start a UTF-8 character, skipping continuation bytes (binary
    // 10xxxxxx): 現金A is 7 bytes and gives 3.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Works on the typed questions, not on the raw cells, so it needs a bank that can be read in full;
// otherwise the shares are left out of the report.
void check_longest_keys(const fs::path& file, const CsvSheet& sheet, host::CheckReport& report) {
    std::shared_ptr<const std::vector<BankQuestion>> read;
    try {
        read = sheets_of(report).bank(file, kBank);
    } catch (const host::Failure&) {
        return;  // the rows' own problems are reported above
    }
    const std::vector<BankQuestion>& bank = *read;
    std::unordered_map<int, int> line_of;
    // Pairs question and row by position, which relies on the reader giving one question per
    // record in file order.
    for (std::size_t i = 0; i < bank.size(); ++i) line_of[bank[i].no] = sheet.records[i].line;
    for (const auto& [topic, share] : longest_key_shares(bank)) {
        // For 5 questions the limit is (5 + 3) / 4 = 2: two longest keys pass, three are reported
        // as 60%.
        if (share.within_limit()) continue;
        std::string numbers;
        for (int no : share.longest_keys) numbers += (numbers.empty() ? "" : "、") + std::to_string(no);
        // The problem is placed on the row of the topic's first such question. front() has an
        // element here, since an empty list is within the limit.
        report.problem(kBank, line_of[share.longest_keys.front()],
                       "主題「" + topic + "」有 " + std::to_string(share.longest_keys.size()) + " / " +
                           std::to_string(share.questions) + " 題（" + std::to_string(share.percent()) +
                           "%）的答案是唯一最長的選項，超過四分之一，學生不讀題也猜得到（第 " + numbers +
                           " 題）；請把錯的選項寫得一樣完整，或把答案寫得精簡");
    }
}

// With as many rows as numbers, "in range and not seen before" is enough to prove that 1 to N are
// each used once.
void check_numbers(const CsvSheet& sheet, host::CheckReport& report) {
    const int count = static_cast<int>(sheet.records.size());
    // One slot more than there are rows, so a number indexes it directly; slot 0 stays unused.
    std::vector<bool> seen(static_cast<std::size_t>(count) + 1);
    const int no_column = sheet.column("no");
    for (const CsvRecord& row : sheet.records) {
        const std::string& no = cell(row, no_column);
        int number = 0;
        std::size_t used = 0;
        try {
            number = std::stoi(no, &used);
        } catch (const std::exception&) {
            // stoi throws on an empty or wordy cell and on a number too big for int; 0 marks them
            // all as no number.
            used = 0;
        }
        // Comparing used with the length refuses "12a", where stoi stops after 2 characters.
        // Leading zeros pass, so "03" counts as 3 and clashes with "3".
        if (used == 0 || used != no.size() || number < 1 || number > count)
            report.problem(kBank, row.line, "編號 no 寫成「" + no + "」，不是 1 到 " + std::to_string(count) + " 的數字");
        else if (seen[static_cast<std::size_t>(number)])
            report.problem(kBank, row.line, "編號 " + no + " 重複；編號從 1 到 " + std::to_string(count) + " 各用一次");
        else
            seen[static_cast<std::size_t>(number)] = true;
    }
}

}  // namespace

// Goes from the file to the header to the rows. A missing file, a bad cell, no header or a missing
// required column ends the check, as later steps would only repeat that fault on each row; a
// missing explanation column or too few questions is reported and the check goes on.
void check_question_bank(const fs::path& resources_root, host::CheckReport& report) {
    const fs::path file = resources_root / kBank;
    if (!fs::is_regular_file(file)) {
        report.problem(kBank, 0, "找不到題庫；請放回這個檔案");
        return;
    }
    std::shared_ptr<const CsvSheet> read;
    try {
        read = sheets_of(report).sheet(file, kBank);
    } catch (const CellFailure& f) {
        report.problem(kBank, f.line(), cell_failure_message(f));
        return;
    }
    const CsvSheet& sheet = *read;
    if (!sheet.has_header) {
        report.problem(kBank, 0, "題庫是空的：沒有標題列，也沒有題目；請從範本複製標題列再填題目");
        return;
    }
    // A flag instead of an early return, so that all missing columns are named in one run.
    bool columns = true;
    for (const char* name : {"no", "topic", "question", "choice_a", "choice_b", "choice_c", "choice_d", "answer"})
        if (sheet.column(name) < 0) {
            report.problem(kBank, sheet.header_line, std::string("標題列少了「") + name + "」這一欄；請從範本複製標題列");
            columns = false;
        }
    if (!columns) return;
    if (sheet.column("explanation") < 0)
        report.problem(kBank, sheet.header_line,
                       "標題列少了「explanation」這一欄：每一題都要有解析（答案為何正確）");
    if (sheet.records.size() < 2)
        report.problem(kBank, sheet.header_line, "題庫只有 " + std::to_string(sheet.records.size()) +
                                                     " 題；測驗至少要 2 題，請再加題目");
    check_numbers(sheet, report);
    const BankColumns where(sheet);
    for (const CsvRecord& row : sheet.records) check_row(where, row, report);
    check_longest_keys(file, sheet, report);
}

std::map<std::string, LongestKeyShare> longest_key_shares(const std::vector<BankQuestion>& bank) {
    std::map<std::string, LongestKeyShare> shares;
    for (const BankQuestion& q : bank) {
        // The first question of a topic creates its share with zero counts, so a topic without any
        // longest key is still listed and counts in the totals.
        LongestKeyShare& share = shares[q.topic];
        ++share.questions;
        if (key_is_longest(q)) share.longest_keys.push_back(q.no);
    }
    return shares;
}

std::string longest_key_summary(const std::vector<BankQuestion>& bank) {
    int all = 0, longest = 0;
    const std::string* top_topic = nullptr;
    // Starts below 0 so that a topic at 0% can still become the top one; only an empty bank leaves
    // top_topic null.
    int top = -1;
    const auto shares = longest_key_shares(bank);
    for (const auto& [topic, share] : shares) {
        all += share.questions;
        longest += static_cast<int>(share.longest_keys.size());
        // The strict comparison lets the first topic in map order win a tie. The pointer refers to
        // a key inside shares, which lives until the function returns.
        if (share.percent() > top) top = share.percent(), top_topic = &topic;
    }
    if (!top_topic) return {};
    // Percentages round down, so 1 of 120 lands here too; the whole bank is then also below 1%.
    if (top == 0) return "答案是唯一最長選項：全題庫 0%";
    // The overall figure comes from the summed counts, not from the topics' percentages: 1 of 4
    // and 2 of 16 give 3 * 100 / 20 = 15%, with 25% as the top.
    return "答案是唯一最長選項：全題庫 " + std::to_string(longest * 100 / all) + "%，最高的主題「" + *top_topic + "」" +
           std::to_string(top) + "%";
}

namespace {
// Ties the check to its name when the file's static objects are built; no function here has to
// call it.
const host::CheckRegistration kBankCheck("question bank", check_question_bank);
}  // namespace

}  // namespace tables
