#include "tables/account_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/checks.h"
#include "tables/accounts.h"
#include "tables/csv_sheet.h"
#include "tables/sheet_cache.h"
#include "tables/sheets.h"
#include "tables/tables.h"

namespace tables {

namespace {

namespace fs = std::filesystem;

constexpr std::array kRetired{
    RetiredName{"業主提取", "業主往來", TextUse::AsName},  // 「業主提取現金」 is plain words
    RetiredName{"利息支出", "利息費用", TextUse::Always},
    RetiredName{"水電費", "水電瓦斯費", TextUse::Always},
    RetiredName{"服務收入", "勞務收入", TextUse::Always},
    RetiredName{"租賃收入", "租金收入", TextUse::Always},
    RetiredName{"未分配盈餘", "保留盈餘", TextUse::Always},
    RetiredName{"應收利息", "應收收益", TextUse::Always},
    RetiredName{"應收租金", "應收收益", TextUse::Always},
    RetiredName{"應付租金", "應付費用", TextUse::Always},
    RetiredName{"資本公積－股票溢價", "資本公積－普通股股票溢價", TextUse::Always},
    RetiredName{"資本公積", "資本公積－普通股股票溢價", TextUse::Always},
    RetiredName{"備抵損失", "備抵損失－應收帳款", TextUse::Always},
    RetiredName{"備抵呆帳", "備抵損失－應收帳款", TextUse::Always},
    RetiredName{"呆帳費用", "預期信用減損損失", TextUse::Always},
    RetiredName{"呆帳損失", "預期信用減損損失", TextUse::Always},
    RetiredName{"短期借款", "銀行借款", TextUse::Always},
    RetiredName{"薪資費用", "薪資支出", TextUse::Always},
    RetiredName{"租金費用", "租金支出", TextUse::Always},
    RetiredName{"電話費", "郵電費", TextUse::OptionOnly},  // 「支付電話費」 is plain words
    RetiredName{"商品存貨", "存貨", TextUse::Always},
    RetiredName{"銷貨運費", "運費", TextUse::Always},
    RetiredName{"進貨費用", "進貨運費", TextUse::Always},
    RetiredName{"資本", "業主資本", TextUse::OptionOnly},
    RetiredName{"處分資產利益", "處分不動產、廠房及設備利益", TextUse::Always},
    RetiredName{"處分資產損失", "處分不動產、廠房及設備損失", TextUse::Always},
    RetiredName{"出售資產利益", "處分不動產、廠房及設備利益", TextUse::Always},
    RetiredName{"出售資產損失", "處分不動產、廠房及設備損失", TextUse::Always},
    // Not accounts, but names the course gives one way only.
    RetiredName{"損益表", "綜合損益表", TextUse::Always},
    RetiredName{"銀行代收款", "銀行代收的票款（代收款是代他人收取的負債）", TextUse::Always},
};

// Words kept whole before the old names are looked for in them: 綜合損益表 holds 損益表.
constexpr std::array kWholeWords{std::string_view("綜合損益表")};

const std::string kAccountsFile = std::string(kAccountsResource) + ".csv";

// A table as cells; nothing when it is missing or unreadable, which the table checks report.
std::shared_ptr<const CsvSheet> read_sheet(const fs::path& root, const std::string& shown, host::CheckReport& report) {
    if (!fs::is_regular_file(root / shown)) return nullptr;
    try {
        auto sheet = sheets_of(report).sheet(root / shown, shown);
        if (sheet->has_header) return sheet;
    } catch (const host::Failure&) {
    }
    return nullptr;
}

// The cell of a column, or "" when the column or the cell is missing (a short row).
std::string_view cell_view(const CsvRecord& record, int column) {
    return column >= 0 && std::size_t(column) < record.cells.size() ? record.cells[std::size_t(column)] : std::string_view();
}

std::string cell(const CsvRecord& record, int column) { return std::string(cell_view(record, column)); }

std::optional<AccountList> read_accounts(const fs::path& root, host::CheckReport& report) {
    if (!fs::is_regular_file(root / kAccountsFile)) {
        report.problem(kAccountsFile, 0, "找不到科目表；每個表格的科目名稱都以它為準，請放回這個檔案");
        return std::nullopt;
    }
    try {
        return AccountList::parse(read_file(root / kAccountsFile), kAccountsFile);
    } catch (const CellFailure& f) {
        report.problem(kAccountsFile, f.line(), cell_failure_message(f));
    } catch (const host::Failure& f) {
        report.problem(kAccountsFile, 0, std::string("無法讀取科目表（") + f.what() + "）");
    }
    return std::nullopt;
}

std::string renamed(const RetiredName& old) {
    return "「" + std::string(old.name) + "」已改名為「" + std::string(old.use) + "」；請改寫成「" + std::string(old.use) + "」";
}

// Why a name is not an account of the list, or nothing when it is one.
std::optional<std::string> unlisted(const AccountList& accounts, const std::string& name) {
    if (accounts.contains(name)) return std::nullopt;
    if (const RetiredName* old = retired_name(name)) return renamed(*old);
    return "「" + name + "」不在科目表（" + kAccountsFile + "）裡；請改用表中的名稱，或先把它加進科目表";
}

// The text with every listed name (and the words kept whole) blotted out, so that 資本 inside
// 業主資本 or 損益表 inside 綜合損益表 is not taken for an old name.
std::string without_listed_names(std::string text, const AccountList& accounts) {
    auto blot = [&](std::string_view word) {
        for (std::size_t at; (at = text.find(word)) != std::string::npos;) text.replace(at, word.size(), "□");
    };
    std::vector<std::string_view> words;
    for (const Account& a : accounts.accounts()) words.push_back(a.name);
    for (std::string_view w : kWholeWords) words.push_back(w);
    std::sort(words.begin(), words.end(), [](auto a, auto b) { return a.size() > b.size(); });
    for (std::string_view w : words) blot(w);
    return text;
}

// An old name used as a name: at the end of the text or before a mark (「（業主提取）」), not as
// the start of plain words (「業主提取現金」).
bool used_as_name(const std::string& text, std::size_t end) {
    if (end >= text.size()) return true;
    for (std::string_view mark : {"）", "」", "，", "。", "、", "；", "："})
        if (text.compare(end, mark.size(), mark) == 0) return true;
    return false;
}

// Whether an old name that running text must not use stands anywhere in a text, in one pass.
// A search per name costs a comparison at nearly every Chinese character (most share their
// first byte), which over a bank of a million rows took seconds; here each place a character
// starts is looked up among the names' first three bytes.
class OldNamesInText {
public:
    OldNamesInText() {
        for (const RetiredName& old : kRetired)
            if (old.in_text != TextUse::OptionOnly) starts_.push_back({first_three(old.name), old.name});
        std::sort(starts_.begin(), starts_.end());
        for (const auto& [start, name] : starts_) {
            first_byte_[start >> 16] = true;
            low_bits_[start & kLowBits] = true;
        }
    }
    bool may_hold_one(std::string_view text) const {
        // A table's text is well-formed UTF-8 (parse_csv refuses any other), so a name can
        // only start where a character does: the rest of a character is stepped over.
        for (std::size_t i = 0; i + 3 <= text.size(); i += step(static_cast<unsigned char>(text[i]))) {
            if (!first_byte_[static_cast<unsigned char>(text[i])]) continue;
            const std::uint32_t start = first_three(text.substr(i));
            if (!low_bits_[start & kLowBits]) continue;
            for (auto it = std::lower_bound(starts_.begin(), starts_.end(), std::pair{start, std::string_view()});
                 it != starts_.end() && it->first == start; ++it)
                if (text.substr(i).starts_with(it->second)) return true;
        }
        return false;
    }

private:
    static std::size_t step(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1; }
    // Every old name is at least one Chinese character, three bytes.
    static_assert(std::all_of(std::begin(kRetired), std::end(kRetired), [](const RetiredName& old) { return old.name.size() >= 3; }));
    static std::uint32_t first_three(std::string_view s) {
        return std::uint32_t(static_cast<unsigned char>(s[0])) << 16 | std::uint32_t(static_cast<unsigned char>(s[1])) << 8 |
               std::uint32_t(static_cast<unsigned char>(s[2]));
    }
    // The low twelve bits of a character's three bytes tell most Chinese characters apart.
    static constexpr std::uint32_t kLowBits = 0xFFF;
    std::vector<std::pair<std::uint32_t, std::string_view>> starts_;
    std::array<bool, 256> first_byte_{};
    std::array<bool, kLowBits + 1> low_bits_{};
};

// What running text says about old names, one message for each old name it uses.
std::vector<std::string> running_text_problems(const std::string& text, const std::string& what,
                                               const AccountList& accounts) {
    // Most texts hold no old name at all, and blotting every listed name out of a text costs a
    // search per account.
    static const OldNamesInText old_names;
    std::vector<std::string> problems;
    if (!old_names.may_hold_one(text)) return problems;
    const std::string plain = without_listed_names(text, accounts);
    for (const RetiredName& old : kRetired) {
        if (old.in_text == TextUse::OptionOnly) continue;
        for (std::size_t at = plain.find(old.name); at != std::string::npos; at = plain.find(old.name, at + 1)) {
            if (old.in_text == TextUse::AsName && !used_as_name(plain, at + old.name.size())) continue;
            problems.push_back(what + "寫了「" + std::string(old.name) + "」；正式名稱是「" + std::string(old.use) + "」，請改寫");
            break;
        }
    }
    return problems;
}

void check_running_text(const std::string& text, const std::string& what, const AccountList& accounts,
                        const std::string& shown, int line, host::CheckReport& report) {
    for (const std::string& problem : running_text_problems(text, what, accounts)) report.problem(shown, line, problem);
}

// --- cards ---------------------------------------------------------------------------------

template <class T>
void check_cards(const fs::path& root, const AccountList& accounts, int level, host::CheckReport& report) {
    const std::string shown = std::string("ExcelData/") + T::kName + ".csv";
    const auto sheet = read_sheet(root, shown, report);
    if (!sheet) return;
    std::vector<typename T::RowType> rows;
    try {
        rows = read_rows<typename T::RowType>(*sheet, shown);
    } catch (const host::Failure&) {
        return;  // the table check reports the cell
    }
    std::map<std::string, int> first_line;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        const int line = sheet->records[i].line;
        const std::string& name = row.Questiontitle();
        if (auto [it, fresh] = first_line.emplace(name, line); !fresh)
            report.problem(shown, line, "「" + name + "」已在第 " + std::to_string(it->second) +
                                            " 列的卡片上；同一個表格每個科目只放一張卡片");
        if (auto why = unlisted(accounts, name)) {
            report.problem(shown, line, *why);
            continue;
        }
        const Account& account = *accounts.find(name);
        if (row.Assetaccounts() != account.category)
            report.problem(shown, line,
                           "「" + name + "」在科目表是" + account.category + "，這裡寫成「" + row.Assetaccounts() +
                               "」；請改成" + account.category);
        const bool debit = account.increase_side() == Side::Debit;
        if (account.two_way)
            report.problem(shown, line,
                           "「" + name + "」借貸兩用（" + account.meaning +
                               "），沒有單一的增加方向，不能放在增加／減少的卡片上；請刪除這一列，改用分錄或題庫依交易出題");
        else if (row.Higherstatusbool() != debit || row.Lowerstatusbool() == debit)
            report.problem(shown, line,
                           "「" + name + "」增加記" + (debit ? "借方" : "貸方") + "：higherstatusbool 應為 " +
                               (debit ? "TRUE" : "FALSE") + "、lowerstatusbool 應為 " + (debit ? "FALSE" : "TRUE"));
        if (level == 1 ? account.level != 1 : account.level < level)
            report.problem(shown, line,
                           "「" + name + "」是第 " + std::to_string(account.level) + " 級科目，" + T::kName +
                               (level == 1 ? " 的卡片只放第 1 級科目" : " 的卡片放第 2、3 級科目"));
    }
}

// --- entries -------------------------------------------------------------------------------

void check_entries(const fs::path& root, const AccountList& accounts, const char* table, int lines,
                   host::CheckReport& report) {
    const std::string shown = std::string("ExcelData/") + table + ".csv";
    const auto sheet = read_sheet(root, shown, report);
    if (!sheet) return;
    const int title = sheet->column("questiontitle");
    const int topic = sheet->column("topic");
    const int compose = sheet->column("compose");
    for (const CsvRecord& record : sheet->records) {
        for (int n = 1; n <= lines; ++n) {
            const std::string& item = cell(record, sheet->column(("item_0" + std::to_string(n)).c_str()));
            if (item.empty() || item == "無") continue;  // the entry check reports misplaced ones
            if (auto why = unlisted(accounts, item)) report.problem(shown, record.line, "item_0" + std::to_string(n) + "：" + *why);
        }
        check_running_text(cell(record, title), "題目", accounts, shown, record.line, report);
        if (topic >= 0 && cell(record, topic).empty())
            report.problem(shown, record.line, "這筆分錄沒有主題；請在 topic 填上主題，如「進貨」");
        if (compose >= 0 && cell(record, compose) != "TRUE" && cell(record, compose) != "FALSE")
            report.problem(shown, record.line,
                           "compose 寫成「" + cell(record, compose) +
                               "」；請填 TRUE（只看題目文字就能寫出唯一的分錄）或 FALSE");
    }
}

// --- the question bank ---------------------------------------------------------------------

std::string trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

// Gives at least one part, each trimmed; adjacent marks give an empty part. mark must not be
// empty, or the loop would match at position 0 without end.
std::vector<std::string> split(std::string_view text, std::string_view mark) {
    std::vector<std::string> parts;
    for (std::size_t at; (at = text.find(mark)) != std::string_view::npos; text.remove_prefix(at + mark.size()))
        parts.push_back(trimmed(text.substr(0, at)));
    parts.push_back(trimmed(text));
    return parts;
}

// "勞務收入 9,000" as "勞務收入": an entry option may give its amounts.
std::string without_amount(const std::string& part) {
    const std::size_t space = part.rfind(' ');
    if (space == std::string::npos) return part;
    // The text after the last space is an amount only if it is all digits, commas and dollar
    // signs: "勞務收入 $9,000" loses it, "現金 500元" is returned whole.
    for (char c : part.substr(space + 1))
        if (!(c >= '0' && c <= '9') && c != ',' && c != '$') return part;
    return trimmed(part.substr(0, space));
}

// The accounts an option names: both sides of "借 X／貸 Y", or the items of a list "X、Y" of
// which at least one is listed; none for any other text.
std::vector<std::string> accounts_named(const std::string& option, const AccountList& accounts) {
    std::vector<std::string> names;
    const std::size_t credit = option.find("／貸 ");
    if (option.rfind("借 ", 0) == 0 && credit != std::string::npos) {
        // Offset 3 skips the UTF-8 bytes of 借, and split() trims the space after it. In "借 現金／貸
        // 勞務收入 9,000" credit is 10, so the 7 bytes " 現金" are taken here and the other half yields
        // 勞務收入.
        for (const std::string& part : split(option.substr(3, credit - 3), "、")) names.push_back(without_amount(part));
        for (const std::string& part : split(option.substr(credit + std::string("／貸 ").size()), "、"))
            names.push_back(without_amount(part));
        return names;
    }
    const std::vector<std::string> parts = split(option, "、");
    if (parts.size() < 2) return names;
    // One listed part marks the option as a list of accounts, and all parts are returned so that
    // the caller can report a misspelled neighbour. Without one it is treated as ordinary text.
    for (const std::string& part : parts)
        if (accounts.contains(part)) return parts;
    return names;
}

const std::string kIfrsWords =
    "寫了「收益」或「費損」；遊戲的類別是收入與費用（收益＝收入＋利益、費損＝費用＋損失，談這兩個 IFRS 用語時請放在「」內）";

// 收益 or 費損 outside 「」, with listed names (應收收益) left out.
bool uses_ifrs_words(std::string text, const AccountList& accounts) {
    // Most texts have neither word: they need no pass over every listed name.
    if (text.find("收益") == std::string::npos && text.find("費損") == std::string::npos) return false;
    for (const Account& a : accounts.accounts())
        for (std::size_t at; (at = text.find(a.name)) != std::string::npos;) text.erase(at, a.name.size());
    std::string outside;
    int depth = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 3, "「") == 0) ++depth, i += 3;
        else if (text.compare(i, 3, "」") == 0) depth = depth > 0 ? depth - 1 : 0, i += 3;
        else {
            if (depth == 0) outside += text[i];
            ++i;
        }
    }
    return outside.find("收益") != std::string::npos || outside.find("費損") != std::string::npos;
}

// The problems an option of the given column has, in the order the rule finds them.
std::vector<std::string> option_problems(const std::string& option, const std::string& column, const AccountList& accounts) {
    if (const RetiredName* old = retired_name(option)) return {column + "：" + renamed(*old)};
    std::vector<std::string> problems;
    const std::vector<std::string> names = accounts_named(option, accounts);
    for (const std::string& name : names)
        if (auto why = unlisted(accounts, name)) problems.push_back(column + "：" + *why);
    if (names.empty())
        for (std::string& problem : running_text_problems(option, column + " ", accounts)) problems.push_back(std::move(problem));
    if (uses_ifrs_words(option, accounts)) problems.push_back(column + " " + kIfrsWords);
    return problems;
}

// The problems of each distinct text, found once.
class TextFindings {
public:
    template <class Find>
    const std::vector<std::string>& of(std::string_view text, Find find) {
        if (const auto it = found_.find(text); it != found_.end()) return it->second;
        std::string kept(text);
        std::vector<std::string> problems = find(kept);
        return found_.emplace(std::move(kept), std::move(problems)).first->second;
    }

private:
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::vector<std::string>, TextHash, std::equal_to<>> found_;
};

void check_bank(const fs::path& root, const AccountList& accounts, host::CheckReport& report) {
    const std::string shown = "ExcelData/QuestionBank.csv";
    const auto sheet = read_sheet(root, shown, report);
    if (!sheet) return;
    const int question = sheet->column("question");
    const int explanation = sheet->column("explanation");
    const std::array<std::string, 4> choice_columns{"choice_a", "choice_b", "choice_c", "choice_d"};
    std::array<int, 4> choices{};
    for (std::size_t k = 0; k < 4; ++k) choices[k] = sheet->column(choice_columns[k]);
    // A bank repeats its texts (the same choices, often the same question under another topic),
    // and what a text says depends on the text alone: each distinct text of a column is read once.
    TextFindings question_names, explanation_names, question_words;
    std::array<TextFindings, 4> option_findings;
    for (const CsvRecord& record : sheet->records) {
        const auto report_all = [&](const std::vector<std::string>& problems) {
            for (const std::string& problem : problems) report.problem(shown, record.line, problem);
        };
        const std::string_view asked = cell_view(record, question);
        report_all(question_names.of(asked, [&](const std::string& text) {
            return running_text_problems(text, "題目", accounts);
        }));
        report_all(explanation_names.of(cell_view(record, explanation), [&](const std::string& text) {
            return running_text_problems(text, "解析", accounts);
        }));
        report_all(question_words.of(asked, [&](const std::string& text) {
            return uses_ifrs_words(text, accounts) ? std::vector<std::string>{"題目" + kIfrsWords} : std::vector<std::string>{};
        }));
        for (std::size_t k = 0; k < 4; ++k)
            report_all(option_findings[k].of(cell_view(record, choices[k]), [&](const std::string& option) {
                return option_problems(option, choice_columns[k], accounts);
            }));
    }
}

const host::CheckRegistration kAccountNames("account names", [](const fs::path& root, host::CheckReport& report) {
    check_account_names(root, report);
});

}  // namespace

// Compares whole names, so 業主提取現金 is not found although it begins with 業主提取. The pointer refers to
// the constant table and stays valid for the life of the program; nullptr means the name is not
// retired.
const RetiredName* retired_name(std::string_view name) {
    for (const RetiredName& old : kRetired)
        if (old.name == name) return &old;
    return nullptr;
}

void check_account_names(const fs::path& resources_root, host::CheckReport& report) {
    const auto accounts = read_accounts(resources_root, report);
    if (!accounts) return;
    // The number is the required account level for the card tables and the count of item columns
    // for the entry tables.
    check_cards<Stage1_Level1>(resources_root, *accounts, 1, report);
    check_cards<Stage1_Level2>(resources_root, *accounts, 2, report);
    check_entries(resources_root, *accounts, Project_001::kName, 2, report);
    check_entries(resources_root, *accounts, Stage3_Level2::kName, 4, report);
    check_bank(resources_root, *accounts, report);
}

int check_account_names(const fs::path& resources_root, std::ostream& out) {
    host::CheckReport report(out);
    check_account_names(resources_root, report);
    return report.count();
}

}  // namespace tables
