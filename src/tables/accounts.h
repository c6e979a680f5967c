// tables/accounts.h — the accounts list: every account a card, an entry or a question names.
//
// ExcelData/Accounts.csv, one account a row: name,category,contra,two_way,level,meaning.
//   name      the account's name, as the cards, entries and questions write it
//   category  資產 負債 權益 收入 費用 (the words on the classification buttons)
//   contra    TRUE for an account that offsets another of its category (累計折舊 is 資產 with
//             contra TRUE: it grows on the credit side)
//   two_way   TRUE for an account whose side says which way its category moved, an event each:
//             業主往來 is debited when the owner draws (equity down) and credited when the owner
//             pays for the shop or lends it money (equity up). Such an account has no one
//             "increase" to ask about, so it is never put on an 增加/減少 card. The column may be
//             left out (every account FALSE).
//   level     1 for a sole proprietor's beginner set, 2 for the rest of a sole proprietor's
//             accounts, 3 for those only a company has (股本, 保留盈餘, 庫藏股票, 應付公司債 …);
//             the level-2 cards hold levels 2 and 3
//   meaning   one line saying what the account holds, without repeating the name
//
// The side an account increases on comes from category and contra alone: 資產 and 費用 grow on
// the debit side, 負債, 權益 and 收入 on the credit side, and a contra account the other way
// round; a two-way account's debit lowers its category and its credit raises it.
// Reading refuses an unknown category, a level other than 1, 2 or 3, an empty name or meaning, a
// name listed twice and an account both contra and two-way, each with "FILE:LINE:COLUMN: what"
// (tables::CellFailure).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tables {

enum class Side { Debit, Credit };

// The five category words, in the order a textbook lists them.
const std::vector<std::string>& account_categories();

// The side on which an account of this category grows; "" or an unknown word is refused.
Side increase_side(std::string_view category, bool contra);

struct Account {
    std::string name;
    std::string category;
    bool contra = false;
    bool two_way = false;
    int level = 1;
    std::string meaning;
    int line = 0;  // where the account is in its file

    Side increase_side() const { return tables::increase_side(category, contra); }
    Side decrease_side() const { return increase_side() == Side::Debit ? Side::Credit : Side::Debit; }
};

class AccountList {
public:
    AccountList() = default;
    // Reads the list from CSV text; file_label names the file in messages.
    static AccountList parse(std::string_view csv_text, const std::string& file_label);
    // Reads the list from the resources (ExcelData/Accounts.csv).
    static AccountList load();

    const std::vector<Account>& accounts() const { return accounts_; }
    // The account of this exact name, or nullptr.
    const Account* find(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

private:
    std::vector<Account> accounts_;
    std::map<std::string, std::size_t, std::less<>> by_name_;
};

inline constexpr const char* kAccountsResource = "ExcelData/Accounts";

}  // namespace tables
