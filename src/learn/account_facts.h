// learn/account_facts.h — what the game knows about an account, for the reasons it gives.
//
// The category (資產 負債 權益 收入 費用), whether the account offsets another of its category
// (a contra account such as 累計折舊), its normal side (the side of an increase) and its
// meaning. They come from the accounts list (ExcelData/Accounts.csv); an account it lacks is
// taken from the account cards' tables (category and the side of its increase, no meaning);
// an account that neither names has no facts, and its reasons say only what the rule says.
//
// The tables are read once per application run, quietly (no debug line), on the first look-up;
// a table that cannot be read leaves its accounts unknown.
#pragma once

#include <optional>
#include <string>

namespace learn {

struct AccountFacts {
    std::string name;
    std::string category;
    bool contra = false;
    bool increase_is_debit = true;
    std::string meaning;  // may be empty
    bool two_way = false;  // 業主往來: debited when the owner draws, credited when the owner pays or lends
};

std::optional<AccountFacts> account_facts(const std::string& name);

// The side on which the category's accounts increase: 資產 and 費用 on the debit side.
bool category_increases_on_debit(const std::string& category);

// Forgets what was read (a fresh application run).
void forget_account_facts();

}  // namespace learn
