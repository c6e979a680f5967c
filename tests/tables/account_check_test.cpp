// `jiedai check`: every card, entry and bank option names its accounts as the accounts list does.
#include <gtest/gtest.h>

#include <sstream>

#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/account_check.h"

namespace {

// 零用金, 銀行存款 and 預付薪資 are left out on purpose of this list, so the tests below can use them as
// unlisted names. The two TRUE rows are contra accounts, which grow on the side opposite to their
// category.
const char* kAccounts =
    "name,category,contra,level,meaning\n"
    "現金,資產,FALSE,1,店內的錢\n"
    "累計折舊,資產,TRUE,2,已提列的折舊\n"
    "應收收益,資產,FALSE,2,已賺得未收的收益\n"
    "應付帳款,負債,FALSE,1,欠供應商的款項\n"
    "業主資本,權益,FALSE,1,業主投入的資本\n"
    "業主往來,權益,TRUE,1,業主提取\n"
    "勞務收入,收入,FALSE,1,提供勞務的收入\n"
    "利息費用,費用,FALSE,1,借款的利息\n"
    "折舊費用,費用,FALSE,2,本期折舊\n";
const char* kCardHeader = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n";
const char* kTwoHeader = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,topic,compose\n";
const char* kFourHeader =
    "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,item_03,amount_03,status_03,"
    "item_04,amount_04,status_04\n";
const char* kBankHeader = "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n";

class AccountNameCheckTest : public test::GameTest {
protected:
    // Writes a small set of tables that agree with kAccounts. Each test then replaces only the
    // table it breaks, so every problem counted comes from that change.
    AccountNameCheckTest() {
        write_resource("ExcelData/Accounts.csv", kAccounts);
        write_resource("ExcelData/Stage1_Level1.csv", std::string(kCardHeader) + "1,資產,現金,TRUE,FALSE\n2,權益,業主往來,TRUE,FALSE\n");
        write_resource("ExcelData/Stage1_Level2.csv", std::string(kCardHeader) + "1,資產,累計折舊,FALSE,TRUE\n2,費用,折舊費用,TRUE,FALSE\n");
        write_resource("ExcelData/Project_001.csv",
                       std::string(kTwoHeader) + "1,業主投資現金 $500。,現金,$500,J,業主資本,$500,D,業主投資與提取,TRUE\n");
        // The unused third and fourth items hold 無 with no amount, and the check must accept them
        // as empty places. This table has no topic or compose column, and none is asked for.
        write_resource("ExcelData/Stage3_Level2.csv",
                       std::string(kFourHeader) + "1,x,現金,$5,J,勞務收入,$5,D,無,,J,無,,J\n");
        // The last choice names categories, not accounts, and must pass although the list has no
        // account called 資產 or 負債.
        write_resource("ExcelData/QuestionBank.csv",
                       std::string(kBankHeader) +
                           "1,t,提供勞務收現？,借 現金／貸 勞務收入,借 勞務收入／貸 現金,現金、勞務收入,資產、負債與權益,A,因為收入增加\n");
    }
    std::string check(int* problems) {
        std::ostringstream out;
        *problems = tables::check_account_names(host().resources().root(), out);
        return out.str();
    }
    // Each expected text need only occur somewhere in the output, so it may be the start of a
    // longer message. The count must match exactly, which makes an unexpected extra problem fail
    // as well.
    void expect_problems(const std::vector<std::string>& expected) {
        int problems = 0;
        const std::string out = check(&problems);
        for (const std::string& line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(problems, static_cast<int>(expected.size())) << out;
    }
};

TEST_F(AccountNameCheckTest, ASetThatNamesItsAccountsAsTheListPasses) { expect_problems({}); }

TEST_F(AccountNameCheckTest, ACardMustAgreeWithTheListOnNameCategorySidesAndLevel) {
    write_resource("ExcelData/Stage1_Level1.csv", std::string(kCardHeader) +
                                                      "1,資產,現金,TRUE,FALSE\n"
                                                      "2,權益,業主提取,TRUE,FALSE\n"
                                                      "3,負債,業主資本,FALSE,TRUE\n"
                                                      "4,權益,業主往來,FALSE,TRUE\n"
                                                      "5,資產,累計折舊,FALSE,TRUE\n"
                                                      "6,資產,現金,TRUE,FALSE\n"
                                                      "7,資產,零用金,TRUE,FALSE\n");
    expect_problems({
        "ExcelData/Stage1_Level1.csv:3: 業主提取 is an old name; the accounts list calls it 業主往來",
        "ExcelData/Stage1_Level1.csv:4: 業主資本 is 權益 in the accounts list, not \"負債\"",
        "ExcelData/Stage1_Level1.csv:5: 業主往來 increases on the debit (借方) side",
        "ExcelData/Stage1_Level1.csv:6: 累計折舊 is a level-2 account",
        "ExcelData/Stage1_Level1.csv:7: 現金 is already on the card of line 2",
        "ExcelData/Stage1_Level1.csv:8: 零用金 is not in the accounts list",
    });
}

TEST_F(AccountNameCheckTest, AnEntryMustNameListedAccountsAndCarryATopicAndComposeFlag) {
    write_resource("ExcelData/Project_001.csv", std::string(kTwoHeader) +
                                                    "1,付利息,利息支出,$5,J,現金,$5,D,借款與利息,TRUE\n"
                                                    "2,付水電費 $5。,現金,$5,D,零用金,$5,J,,yes\n");
    // The sides balance, 5 against 4 + 1, so the unlisted 銀行存款 is the only thing wrong here.
    write_resource("ExcelData/Stage3_Level2.csv", std::string(kFourHeader) + "1,x,現金,$5,J,勞務收入,$4,D,銀行存款,$1,D,無,,J\n");
    expect_problems({
        "ExcelData/Project_001.csv:2: item_01: 利息支出 is an old name; the accounts list calls it 利息費用",
        "ExcelData/Project_001.csv:3: item_02: 零用金 is not in the accounts list",
        "ExcelData/Project_001.csv:3: the question says 水電費; the accounts list calls it 水電瓦斯費",
        "ExcelData/Project_001.csv:3: the entry has no topic",
        "ExcelData/Project_001.csv:3: compose is \"yes\"",
        "ExcelData/Stage3_Level2.csv:2: item_03: 銀行存款 is not in the accounts list",
    });
}

TEST_F(AccountNameCheckTest, ABankOptionNamingAccountsUsesListedNamesAndTheButtonsWords) {
    // The first choice is quoted because its amounts contain commas; the names must be found
    // between the side words and the amounts. In row 2, 應收收益 contains 收益 but is a listed account,
    // so choice_d is not reported. Row 3 uses 「收益」 and 「費損」 in a question about the IFRS terms
    // themselves, and no problem is expected for it.
    write_resource("ExcelData/QuestionBank.csv",
                   std::string(kBankHeader) +
                       "1,t,q,\"借 現金 9,000／貸 服務收入 9,000\",借 預付薪資／貸 現金,現金、應收利息,應收利息,A,e\n"
                       "2,t,收益增加時記在哪一方？,借方,貸方,收益與費損,應收收益,B,利息支出是費用\n"
                       "3,t,IFRS 所稱的「收益」與「費損」就是哪兩類？,資產與負債,收入與費用,權益,負債,B,e\n");
    expect_problems({
        "ExcelData/QuestionBank.csv:2: choice_a: 服務收入 is an old name; the accounts list calls it 勞務收入",
        "ExcelData/QuestionBank.csv:2: choice_b: 預付薪資 is not in the accounts list",
        "ExcelData/QuestionBank.csv:2: choice_c: 應收利息 is an old name",
        "ExcelData/QuestionBank.csv:2: choice_d: 應收利息 is an old name; the accounts list calls it 應收收益",
        "ExcelData/QuestionBank.csv:3: the question says 收益 or 費損",
        "ExcelData/QuestionBank.csv:3: choice_c says 收益 or 費損",
        "ExcelData/QuestionBank.csv:3: the explanation says 利息支出",
    });
}

TEST_F(AccountNameCheckTest, AMissingOrBrokenAccountsListIsReportedAndNothingElseIsJudged) {
    // This list holds only 現金, so the fixture's other tables would name many unlisted accounts if
    // they were judged. A count of one shows that they were not.
    write_resource("ExcelData/Accounts.csv", "name,category,contra,level,meaning\n現金,資產,FALSE,1,錢\n現金,資產,FALSE,1,又一次\n");
    expect_problems({"ExcelData/Accounts.csv:3: column 1: 現金 is listed again (first on line 2)"});
    remove_resource("ExcelData/Accounts.csv");
    // A file that is absent is still reported with a line, always 1.
    expect_problems({"ExcelData/Accounts.csv:1: the accounts list is missing"});
}

}  // namespace

// Unlike AccountNameCheckTest it writes no tables, so the check reads the shipped ones.
class ShippedAccountNamesTest : public test::GameTest {};

TEST_F(ShippedAccountNamesTest, TheShippedCardsEntriesAndBankNameTheirAccountsAsTheListDoes) {
    std::ostringstream out;
    EXPECT_EQ(tables::check_account_names(host().resources().root(), out), 0) << out.str();
}
