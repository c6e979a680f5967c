// tables/accounts.h — the accounts list: every account a card, an entry or a question names.
//
// ExcelData/Accounts.csv, one account a row: name,category,contra,level,meaning.
//   name      the account's name, as the cards, entries and questions write it
//   category  資產 負債 權益 收入 費用 (the words on the classification buttons)
//   contra    TRUE for an account that offsets another of its category (累計折舊 is 資產 with
//             contra TRUE: it grows on the credit side)
//   level     1 for a sole proprietor's beginner set, 2 for the rest
//   meaning   one line saying what the account holds, without repeating the name
//
// The side an account increases on comes from these two facts alone: 資產 and 費用 grow on the
// debit side, 負債, 權益 and 收入 on the credit side, and a contra account the other way round.
// Reading refuses an unknown category, a level other than 1 or 2, an empty name or meaning and
// a name listed twice, each with "FILE:LINE:COLUMN: what" (tables::CellFailure).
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
