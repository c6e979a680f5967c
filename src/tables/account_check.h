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
//   - no card names a two-way account (業主往來): it has no one side of an increase;
//   - no question, option, explanation or entry text uses an old or second name of a listed
//     account (利息支出, 薪資費用, 備抵損失 for 備抵損失－應收帳款, 損益表 for 綜合損益表 ...) outside a
//     listed name, unless it also reads as plain words (資本, 電話費; 業主提取 only where it stands
//     as a name), and the bank's questions and options call the categories by the buttons' words
//     收入 and 費用: 收益 and 費損 only inside 「」, where a question names the IFRS words themselves.
// Problems are reported in Chinese by file and row (host::CheckReport); the result is their count.
#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

namespace host {
class CheckReport;
}

namespace tables {

// Where an old name is refused besides as a card, an entry line or a whole option.
enum class TextUse {
    OptionOnly,  // plain words in running text too (資本, 電話費)
    AsName,      // in running text only where it stands as a name (「（業主提取）」, not 「業主提取現金」)
    Always,      // anywhere in running text
};

struct RetiredName {
    std::string_view name;  // the old or second name
    std::string_view use;   // the listed name to write instead
    TextUse in_text;
};

// The names the accounts list has retired, with the one name each stands for.
const RetiredName* retired_name(std::string_view name);

void check_account_names(const std::filesystem::path& resources_root, host::CheckReport& report);
int check_account_names(const std::filesystem::path& resources_root, std::ostream& out);

}  // namespace tables
