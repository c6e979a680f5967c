// tables/account_check.h — the accounts rules of `jiedai check`: one name per account.
//
// Every table names its accounts as ExcelData/Accounts.csv does:
//   - the list itself reads (tables/accounts.h says what it refuses);
//   - a card (Stage1_Level1, Stage1_Level2) names a listed account of its own level, with the
//     list's category as its classification and the sides the category and contra flag give,
//     each account on one card of its table at most;
//   - an entry line (Project_001, Stage3_Level2) names a listed account; an entry has a topic
//     and a compose flag of TRUE or FALSE where the table has those columns;
//   - a bank option that names accounts ("借 現金／貸 勞務收入", "現金、薪資支出") names listed
//     ones; an option that is an old name of an account is refused with the name to use;
//   - no question, option, explanation or entry text uses an old name that never reads as plain
//     words (利息支出, 服務收入 ...), and the bank's questions and options call the categories by
//     the buttons' words 收入 and 費用: 收益 and 費損 only inside 「」, where a question names
//     the IFRS words themselves.
// Problems are printed "FILE:LINE: message"; the result is their count.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace host {
class CheckReport;
}

namespace tables {

struct RetiredName {
    std::string_view name;  // the old or second name
    std::string_view use;   // the listed name to write instead
    bool also_in_text;      // never plain words, so refused inside running text too
};

// The names the accounts list has retired, with the one name each stands for.
const RetiredName* retired_name(std::string_view name);

void check_account_names(const std::filesystem::path& resources_root, host::CheckReport& report);
int check_account_names(const std::filesystem::path& resources_root, std::ostream& out);

}  // namespace tables
