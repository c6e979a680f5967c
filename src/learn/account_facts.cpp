#include "learn/account_facts.h"

#include <map>

#include "tables/accounts.h"
#include "tables/sheets.h"

namespace learn {
namespace {

std::map<std::string, AccountFacts>& known() {
    static std::map<std::string, AccountFacts> accounts;
    return accounts;
}
bool read_once = false;

template <class Table>
void read_cards(const char* path) {
    try {
        const auto table = tables::load_table<Table>(path);
        for (const auto& row : table->dataList) {
            AccountFacts facts{row.Questiontitle(), row.Assetaccounts(),
                               row.Higherstatusbool() != category_increases_on_debit(row.Assetaccounts()),
                               row.Higherstatusbool(), ""};
            known().emplace(facts.name, facts);
        }
    } catch (const std::exception&) {
        // A table the game cannot read already stops its own stage; here its accounts stay unknown.
    }
}

}  // namespace

bool category_increases_on_debit(const std::string& category) { return category == "資產" || category == "費用"; }

std::optional<AccountFacts> account_facts(const std::string& name) {
    if (!read_once) {
        read_once = true;
        try {
            // Kept in a variable: a loop over load().accounts() would walk a list already gone.
            const tables::AccountList list = tables::AccountList::load();
            for (const tables::Account& a : list.accounts())
                known().emplace(a.name, AccountFacts{a.name, a.category, a.contra,
                                                     a.increase_side() == tables::Side::Debit, a.meaning, a.two_way});
        } catch (const std::exception&) {
            // Without the accounts list the card tables still give category and side.
        }
        read_cards<Stage1_Level1>("ExcelData/Stage1_Level1");
        read_cards<Stage1_Level2>("ExcelData/Stage1_Level2");
    }
    const auto it = known().find(name);
    if (it == known().end()) return std::nullopt;
    return it->second;
}

void forget_account_facts() {
    known().clear();
    read_once = false;
}

}  // namespace learn
