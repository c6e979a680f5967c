// The accounts list: the shipped file, the side each kind of account grows on, refused rows.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "tables/accounts.h"
#include "tables/csv_sheet.h"

namespace {

using tables::AccountList;
using tables::Side;

// Compares the loaded account list with expected accounts, then feeds small CSV texts to
// AccountList::parse to see which rows it refuses and where it places the fault. The side an
// account grows on follows from its category and contra flag, checked through the list and once
// directly through increase_side. Only the test that calls load() uses the fixture; the others
// build their input in memory.
class AccountsTest : public test::GameTest {};

TEST_F(AccountsTest, TheShippedListGivesEveryAccountItsSideAndMeaning) {
    const AccountList list = AccountList::load();
    // The contra flag turns the category's side round: 現金 is 資產 and grows on Debit, while 累計折舊 is
    // 資產 with contra set and grows on Credit. two_way leaves the side alone, so 業主往來 grows on
    // Credit like 業主資本.
    struct Case {
        const char* name;
        const char* category;
        bool contra;
        int level;
        Side increase;
        bool two_way = false;
    } cases[] = {
        {"現金", "資產", false, 1, Side::Debit},
        {"累計折舊", "資產", true, 2, Side::Credit},
        {"備抵損失－應收帳款", "資產", true, 2, Side::Credit},
        {"應付帳款", "負債", false, 1, Side::Credit},
        {"應付公司債折價", "負債", true, 3, Side::Debit},
        {"業主資本", "權益", false, 1, Side::Credit},
        // Equity that moves both ways: debited when the owner draws, credited when the owner pays.
        {"業主往來", "權益", false, 1, Side::Credit, true},
        {"庫藏股票", "權益", true, 3, Side::Debit},
        {"預付所得稅", "資產", false, 2, Side::Debit},
        {"本期損益", "權益", false, 1, Side::Credit},
        {"銷貨收入", "收入", false, 1, Side::Credit},
        {"銷貨退回", "收入", true, 2, Side::Debit},
        {"進貨", "費用", false, 1, Side::Debit},
        {"進貨折扣", "費用", true, 2, Side::Credit},
    };
    for (const Case& c : cases) {
        const tables::Account* a = list.find(c.name);
        // Fatal, because the checks below dereference a.
        ASSERT_NE(a, nullptr) << c.name;
        EXPECT_EQ(a->category, c.category) << c.name;
        EXPECT_EQ(a->contra, c.contra) << c.name;
        EXPECT_EQ(a->two_way, c.two_way) << c.name;
        EXPECT_EQ(a->level, c.level) << c.name;
        EXPECT_EQ(a->increase_side(), c.increase) << c.name;
        EXPECT_NE(a->decrease_side(), c.increase) << c.name;
        EXPECT_FALSE(a->meaning.empty()) << c.name;
        EXPECT_EQ(a->meaning.find(c.name), std::string::npos) << c.name << ": the meaning repeats the name";
    }
    for (const char* retired : {"業主提取", "利息支出", "服務收入", "水電費", "租賃收入", "未分配盈餘"})
        EXPECT_FALSE(list.contains(retired)) << retired << " is a second name of a listed account";
}

TEST(AccountListReading, ARefusedRowNamesFileLineAndColumn) {
    const std::string header = "meaning,name,category,contra,level\n";
    const std::string good = "店內的錢,現金,資產,FALSE,1\n";
    struct Case {
        std::string rows;
        std::string where;
    } cases[] = {
        {good + "欠的錢,應付帳款,負債類,FALSE,1\n", "Accounts.csv:3:3:"},
        {good + "欠的錢,應付帳款,負債,FALSE,4\n", "Accounts.csv:3:5:"},
        {good + "欠的錢,應付帳款,負債,maybe,1\n", "Accounts.csv:3:4:"},
        {good + ",應付帳款,負債,FALSE,1\n", "Accounts.csv:3:1:"},
        {good + "又一次,現金,資產,FALSE,1\n", "Accounts.csv:3:2:"},
        {good + "欠的錢,,負債,FALSE,1\n", "Accounts.csv:3:2:"},
    };
    for (const Case& c : cases) {
        try {
            AccountList::parse(header + c.rows, "Accounts.csv");
            ADD_FAILURE() << "accepted: " << c.rows;
        } catch (const tables::CellFailure& f) {
            EXPECT_NE(std::string(f.what()).find(": " + c.where), std::string::npos) << f.what();
        }
    }
    // The good row parses by itself, so the refusals above come from the row added after it.
    EXPECT_EQ(AccountList::parse(header + good, "Accounts.csv").find("現金")->line, 2);
    // An account offsets another or moves both ways, never both.
    EXPECT_THROW(AccountList::parse("name,category,contra,two_way,level,meaning\n往來,權益,TRUE,TRUE,1,兩者\n", "Accounts.csv"),
                 tables::CellFailure);
    // The same flags with contra FALSE are accepted, so it is the pair that is refused above. The
    // columns stand in another order here because they are found by header name.
    EXPECT_TRUE(AccountList::parse("name,category,contra,two_way,level,meaning\n往來,權益,FALSE,TRUE,1,兩向\n", "Accounts.csv")
                    .find("往來")
                    ->two_way);
}

TEST(AccountSides, AnUnknownCategoryHasNoSide) {
    EXPECT_THROW(tables::increase_side("收益", false), host::Failure);
}

}  // namespace
