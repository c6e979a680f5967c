/*
 * Turns the CSV text of the accounts list into checked accounts and tells on which side each one
 * grows. load passes the resource's text to parse, which reads the rows as typed records and then
 * tests them in file order, adding a row only once it has passed. find serves callers and parse
 * itself, where it sees just the rows added so far.
 */
#include "tables/accounts.h"

#include <algorithm>

#include "host/assets.h"
#include "host/failure.h"
#include "host/resources.h"
#include "tables/csv_sheet.h"
#include "tables/tables.h"

namespace tables {

namespace {

// The two_way column is missing from these on purpose: a file may leave it out, so parse reads
// that cell by itself.
struct AccountRecord {
    std::string name;
    std::string category;
    bool contra = false;
    int level = 0;
    std::string meaning;

    static constexpr auto columns() {
        return std::make_tuple(column("name", &AccountRecord::name), column("category", &AccountRecord::category),
                               column("contra", &AccountRecord::contra), column("level", &AccountRecord::level),
                               column("meaning", &AccountRecord::meaning));
    }
};

bool is_category(std::string_view word) {
    const auto& all = account_categories();
    return std::find(all.begin(), all.end(), word) != all.end();
}

}  // namespace

const std::vector<std::string>& account_categories() {
    static const std::vector<std::string> words{"資產", "負債", "權益", "收入", "費用"};
    return words;
}

Side increase_side(std::string_view category, bool contra) {
    // Without this test an unknown word would make debit false below and pass for a credit
    // account.
    if (!is_category(category))
        throw host::Failure(host::FailureKind::BadData, "\"" + std::string(category) + "\" is no account category");
    const bool debit = category == "資產" || category == "費用";
    // The contra flag flips the side: 資產 gives true != false, Debit; 累計折舊, 資產 with contra TRUE,
    // gives true != true, Credit.
    return debit != contra ? Side::Debit : Side::Credit;
}

AccountList AccountList::parse(std::string_view csv_text, const std::string& file_label) {
    const CsvSheet sheet = parse_csv(csv_text, file_label);
    AccountList list;
    if (!sheet.has_header) return list;
    const std::vector<AccountRecord> records = read_rows<AccountRecord>(sheet, file_label);
    // Sheet columns count from 0 and messages from 1, hence the + 1.
    auto column_of = [&](const char* name) { return sheet.column(name) + 1; };
    const int two_way_column = sheet.column("two_way");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const AccountRecord& r = records[i];
        const int line = sheet.records[i].line;
        if (r.name.empty()) bad_cell(file_label, line, column_of("name"), "the account has no name", "科目沒有名稱");
        if (!is_category(r.category))
            bad_cell(file_label, line, column_of("category"),
                     "\"" + r.category + "\" is not one of 資產 負債 權益 收入 費用",
                     "類別寫成「" + r.category + "」；請填 資產、負債、權益、收入 或 費用");
        if (r.level < 1 || r.level > 3)
            bad_cell(file_label, line, column_of("level"), "level " + std::to_string(r.level) + " is not 1, 2 or 3",
                     "level 寫成 " + std::to_string(r.level) + "；請填 1（獨資入門）、2（獨資進階）或 3（公司才有的科目）");
        if (r.meaning.empty())
            bad_cell(file_label, line, column_of("meaning"), "the account " + r.name + " has no meaning",
                     r.name + " 沒有說明 meaning；請用一句話說明這個科目記什麼");
        // Must run before this row is added, or the account would find itself. The pointer is used
        // before push_back, which may move the accounts.
        if (const Account* earlier = list.find(r.name))
            bad_cell(file_label, line, column_of("name"),
                     r.name + " is listed again (first on line " + std::to_string(earlier->line) + ")",
                     r.name + " 與第 " + std::to_string(earlier->line) + " 列重複；一個科目只列一次");
        bool two_way = false;
        // A column that is not there has a negative index; two_way then stays false for the row.
        if (two_way_column >= 0) {
            const std::string_view flag = cell_of(sheet.records[i], static_cast<std::size_t>(two_way_column), file_label);
            read_cell(flag, two_way, CellPlace{file_label, line, two_way_column + 1, "two_way"});
        }
        if (two_way && r.contra)
            bad_cell(file_label, line, two_way_column + 1, "an account is contra or two-way, not both",
                     r.name + " 的 contra 與 two_way 都是 TRUE；抵銷科目與借貸兩用科目只能擇一");
        // The size before push_back is the index the account is about to get, 0 for the first, so
        // these two lines keep their order. An index stays right when the vector grows; a pointer
        // would not.
        list.by_name_.emplace(r.name, list.accounts_.size());
        list.accounts_.push_back({r.name, r.category, r.contra, two_way, r.level, r.meaning, line});
    }
    return list;
}

AccountList AccountList::load() {
    const std::string text = host::resources().read(kAccountsResource, ".csv");
    return parse(text, std::string(kAccountsResource) + ".csv");
}

// The pointer leads into accounts_, so it lasts no longer than the list it came from.
const Account* AccountList::find(std::string_view name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &accounts_[it->second];
}

}  // namespace tables
