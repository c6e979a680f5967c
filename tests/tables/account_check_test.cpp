// `jiedai check`: every card, entry and bank option names its accounts as the accounts list does.
#include <gtest/gtest.h>

#include <sstream>

#include "host/host.h"
#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/account_check.h"

namespace {

// The list holds at least one account for each rule: contra (累計折舊), two-way (業主往來) and levels 1 to
// 3. Names the tests expect to be unknown, such as 零用金, 銀行存款 and 預付薪資, must stay off it.
const char* kAccounts =
    "name,category,contra,two_way,level,meaning\n"
    "現金,資產,FALSE,FALSE,1,店內的錢\n"
    "累計折舊,資產,TRUE,FALSE,2,已提列的折舊\n"
    "應收收益,資產,FALSE,FALSE,2,已賺得未收的收益\n"
    "應付帳款,負債,FALSE,FALSE,1,欠供應商的款項\n"
    "業主資本,權益,FALSE,FALSE,1,業主投入的資本\n"
    "業主往來,權益,FALSE,TRUE,1,提取記借方、代付記貸方\n"
    "庫藏股票,權益,TRUE,FALSE,3,買回的自家股票\n"
    "勞務收入,收入,FALSE,FALSE,1,提供勞務的收入\n"
    "利息費用,費用,FALSE,FALSE,1,借款的利息\n"
    "折舊費用,費用,FALSE,FALSE,2,本期折舊\n";
// TRUE,FALSE says that an increase is a debit. A contra account turns its category's side round,
// so the asset 累計折舊 is FALSE,TRUE and the equity account 庫藏股票 is TRUE,FALSE.
const char* kCardHeader = "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n";
// In the status columns J is the debit side and D the credit side.
const char* kTwoHeader = "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,topic,compose\n";
const char* kFourHeader =
    "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,item_03,amount_03,status_03,"
    "item_04,amount_04,status_04\n";
const char* kBankHeader = "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n";

// Starts from a small set of tables with no problems in it. A test then overwrites just the files
// it is about, so whatever is reported comes from those.
class AccountNameCheckTest : public test::GameTest {
protected:
    AccountNameCheckTest() {
        write_resource("ExcelData/Accounts.csv", kAccounts);
        write_resource("ExcelData/Stage1_Level1.csv", std::string(kCardHeader) + "1,資產,現金,TRUE,FALSE\n2,權益,業主資本,FALSE,TRUE\n");
        // 庫藏股票 is a level 3 account, and the set still has to pass: these cards are not limited to
        // level 2.
        write_resource("ExcelData/Stage1_Level2.csv", std::string(kCardHeader) +
                                                          "1,資產,累計折舊,FALSE,TRUE\n2,費用,折舊費用,TRUE,FALSE\n"
                                                          "3,權益,庫藏股票,TRUE,FALSE\n");
        write_resource("ExcelData/Project_001.csv",
                       std::string(kTwoHeader) + "1,業主投資現金 $500。,現金,$500,J,業主資本,$500,D,業主投資與提取,TRUE\n");
        // An unused slot is written 無 with no amount and must not be looked up as an account. This
        // header has no topic or compose column, and that is no problem for this table.
        write_resource("ExcelData/Stage3_Level2.csv",
                       std::string(kFourHeader) + "1,x,現金,$5,J,勞務收入,$5,D,無,,J,無,,J\n");
        // The options cover an entry, a list of accounts and a list of categories; the last names
        // no account and must pass as well.
        write_resource("ExcelData/QuestionBank.csv",
                       std::string(kBankHeader) +
                           "1,t,提供勞務收現？,借 現金／貸 勞務收入,借 勞務收入／貸 現金,現金、勞務收入,資產、負債與權益,A,因為收入增加\n");
    }
    std::string check(int* problems) {
        std::ostringstream out;
        *problems = tables::check_account_names(host().resources().root(), out);
        return out.str();
    }
    // The search shows that each expected line is there and the count that nothing else was
    // reported, so both are needed. A line may be given by its beginning alone, since it is looked
    // for as a substring. With an empty list only the count speaks, and it must be 0.
    void expect_problems(const std::vector<std::string>& expected) {
        int problems = 0;
        const std::string out = check(&problems);
        for (const std::string& line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
        EXPECT_EQ(problems, static_cast<int>(expected.size())) << out;
    }
};

TEST_F(AccountNameCheckTest, ASetThatNamesItsAccountsAsTheListPasses) { expect_problems({}); }

TEST_F(AccountNameCheckTest, ACardMustAgreeWithTheListOnNameCategorySidesAndLevel) {
    // Reported rows count the header as row 1, so card 2 is on row 3. Card 1 is right and each
    // later card breaks a single rule: card 5, for instance, has the proper sides for a contra
    // account, which leaves only its level to report.
    write_resource("ExcelData/Stage1_Level1.csv", std::string(kCardHeader) +
                                                      "1,資產,現金,TRUE,FALSE\n"
                                                      "2,權益,業主提取,TRUE,FALSE\n"
                                                      "3,負債,業主資本,FALSE,TRUE\n"
                                                      "4,費用,利息費用,FALSE,TRUE\n"
                                                      "5,資產,累計折舊,FALSE,TRUE\n"
                                                      "6,資產,現金,TRUE,FALSE\n"
                                                      "7,資產,零用金,TRUE,FALSE\n");
    expect_problems({
        "ExcelData/Stage1_Level1.csv 第 3 列：「業主提取」已改名為「業主往來」",
        "ExcelData/Stage1_Level1.csv 第 4 列：「業主資本」在科目表是權益，這裡寫成「負債」",
        "ExcelData/Stage1_Level1.csv 第 5 列：「利息費用」增加記借方：higherstatusbool 應為 TRUE、lowerstatusbool 應為 FALSE",
        "ExcelData/Stage1_Level1.csv 第 6 列：「累計折舊」是第 2 級科目，Stage1_Level1 的卡片只放第 1 級科目",
        "ExcelData/Stage1_Level1.csv 第 7 列：「現金」已在第 2 列的卡片上",
        "ExcelData/Stage1_Level1.csv 第 8 列：「零用金」不在科目表",
    });
}

TEST_F(AccountNameCheckTest, ATwoWayAccountIsOnNoIncreaseOrDecreaseCardOfEitherSide) {
    // 業主往來 is debited when the owner draws and credited when the owner pays: no card fits it.
    for (const char* sides : {"TRUE,FALSE", "FALSE,TRUE"}) {
        // Category and level agree with the list here, so the two-way rule is the only one that
        // can object, whichever sides the card shows.
        write_resource("ExcelData/Stage1_Level1.csv",
                       std::string(kCardHeader) + "1,資產,現金,TRUE,FALSE\n2,權益,業主往來," + sides + "\n");
        expect_problems({"ExcelData/Stage1_Level1.csv 第 3 列：「業主往來」借貸兩用"});
    }
}

TEST_F(AccountNameCheckTest, AnEntryMustNameListedAccountsAndCarryATopicAndComposeFlag) {
    // The second entry has four faults on one row, and each must be told: an unlisted account, an
    // unofficial name in the question, an empty topic and a compose flag that is not accepted.
    write_resource("ExcelData/Project_001.csv", std::string(kTwoHeader) +
                                                    "1,付利息,利息支出,$5,J,現金,$5,D,借款與利息,TRUE\n"
                                                    "2,付水電費 $5。,現金,$5,D,零用金,$5,J,,yes\n");
    // The amounts balance, $5 against $4 and $1, so the unlisted 銀行存款 in the third slot is the
    // only fault.
    write_resource("ExcelData/Stage3_Level2.csv", std::string(kFourHeader) + "1,x,現金,$5,J,勞務收入,$4,D,銀行存款,$1,D,無,,J\n");
    expect_problems({
        "ExcelData/Project_001.csv 第 2 列：item_01：「利息支出」已改名為「利息費用」",
        "ExcelData/Project_001.csv 第 3 列：item_02：「零用金」不在科目表",
        "ExcelData/Project_001.csv 第 3 列：題目寫了「水電費」；正式名稱是「水電瓦斯費」",
        "ExcelData/Project_001.csv 第 3 列：這筆分錄沒有主題",
        "ExcelData/Project_001.csv 第 3 列：compose 寫成「yes」",
        "ExcelData/Stage3_Level2.csv 第 2 列：item_03：「銀行存款」不在科目表",
    });
}

TEST_F(AccountNameCheckTest, ABankOptionNamingAccountsUsesListedNamesAndTheButtonsWords) {
    // Choice_a is quoted because its amounts contain commas. In the second question the option
    // 應收收益 contains 收益 but is a listed account, so only the question and choice_c are reported for
    // that word. The third question quotes both words as IFRS terms and must pass.
    write_resource("ExcelData/QuestionBank.csv",
                   std::string(kBankHeader) +
                       "1,t,q,\"借 現金 9,000／貸 服務收入 9,000\",借 預付薪資／貸 現金,現金、應收利息,應收利息,A,e\n"
                       "2,t,收益增加時記在哪一方？,借方,貸方,收益與費損,應收收益,B,利息支出是費用\n"
                       "3,t,IFRS 所稱的「收益」與「費損」就是哪兩類？,資產與負債,收入與費用,權益,負債,B,e\n");
    expect_problems({
        "ExcelData/QuestionBank.csv 第 2 列：choice_a：「服務收入」已改名為「勞務收入」",
        "ExcelData/QuestionBank.csv 第 2 列：choice_b：「預付薪資」不在科目表",
        "ExcelData/QuestionBank.csv 第 2 列：choice_c：「應收利息」已改名為「應收收益」",
        "ExcelData/QuestionBank.csv 第 2 列：choice_d：「應收利息」已改名為「應收收益」",
        "ExcelData/QuestionBank.csv 第 3 列：題目寫了「收益」或「費損」",
        "ExcelData/QuestionBank.csv 第 3 列：choice_c 寫了「收益」或「費損」",
        "ExcelData/QuestionBank.csv 第 3 列：解析寫了「利息支出」；正式名稱是「利息費用」",
    });
}

TEST_F(AccountNameCheckTest, AFaultyTextRepeatedOnOtherRowsOrInOtherColumnsIsReportedEachTime) {
    // The rule reads each distinct text of a column once: what it finds must still be told on
    // every row that has the text, under that row's column.
    const std::string row = ",t,利息支出怎麼記？,服務收入,應收利息,借方,貸方,A,利息支出是費用\n";
    // Rows 2 and 3 are alike and give four problems each. Row 4 swaps the two old names between
    // choice_a and choice_b and gives two more, ten in all; a finding remembered together with its
    // first column would name the wrong one there.
    write_resource("ExcelData/QuestionBank.csv", std::string(kBankHeader) + "1" + row + "2" + row +
                                                     "3,t,q,應收利息,服務收入,借方,貸方,A,e\n");
    expect_problems({
        "ExcelData/QuestionBank.csv 第 2 列：題目寫了「利息支出」",
        "ExcelData/QuestionBank.csv 第 2 列：解析寫了「利息支出」",
        "ExcelData/QuestionBank.csv 第 2 列：choice_a：「服務收入」已改名為「勞務收入」",
        "ExcelData/QuestionBank.csv 第 2 列：choice_b：「應收利息」已改名為「應收收益」",
        "ExcelData/QuestionBank.csv 第 3 列：題目寫了「利息支出」",
        "ExcelData/QuestionBank.csv 第 3 列：解析寫了「利息支出」",
        "ExcelData/QuestionBank.csv 第 3 列：choice_a：「服務收入」已改名為「勞務收入」",
        "ExcelData/QuestionBank.csv 第 3 列：choice_b：「應收利息」已改名為「應收收益」",
        "ExcelData/QuestionBank.csv 第 4 列：choice_a：「應收利息」已改名為「應收收益」",
        "ExcelData/QuestionBank.csv 第 4 列：choice_b：「服務收入」已改名為「勞務收入」",
    });
}

TEST_F(AccountNameCheckTest, AnOtherNameOfAListedAccountInRunningTextIsRefusedWherePlainWordsAreNot) {
    // Some near misses must stay silent: 業主提取 used as plain words in the first question and its
    // explanation, and 損益表 as part of 綜合損益表. In the second question 損益表 stands alone and 業主提取
    // stands in brackets as another name, so both are reported. The official names in the messages
    // need not be in kAccounts: 薪資支出 is not.
    write_resource("ExcelData/QuestionBank.csv",
                   std::string(kBankHeader) +
                       "1,t,業主提取現金 500 元，分錄為何？,借方,貸方,借貸都可,不必記錄,A,"
                       "薪資費用與業主提取都不對；業主資本與綜合損益表裡的字不算。\n"
                       "2,t,損益表上的折舊費用記在哪裡？,借方,貸方,借貸都可,不必記錄,A,累計折舊（業主提取）\n"
                       "3,t,期末調整備抵損失 500 元,借方,貸方,借貸都可,不必記錄,A,累計折舊是減項\n");
    expect_problems({
        "ExcelData/QuestionBank.csv 第 2 列：解析寫了「薪資費用」；正式名稱是「薪資支出」",
        "ExcelData/QuestionBank.csv 第 3 列：題目寫了「損益表」；正式名稱是「綜合損益表」",
        "ExcelData/QuestionBank.csv 第 3 列：解析寫了「業主提取」；正式名稱是「業主往來」",
        "ExcelData/QuestionBank.csv 第 4 列：題目寫了「備抵損失」；正式名稱是「備抵損失－應收帳款」",
    });
}

TEST_F(AccountNameCheckTest, AMissingOrBrokenAccountsListIsReportedAndNothingElseIsJudged) {
    // The other tables still name accounts that this short list lacks, such as 業主資本. A count of
    // exactly one shows that they were not judged against a broken list.
    write_resource("ExcelData/Accounts.csv", "name,category,contra,level,meaning\n現金,資產,FALSE,1,錢\n現金,資產,FALSE,1,又一次\n");
    expect_problems({"ExcelData/Accounts.csv 第 3 列：第 1 欄：現金 與第 2 列重複；一個科目只列一次"});
    remove_resource("ExcelData/Accounts.csv");
    expect_problems({"ExcelData/Accounts.csv：找不到科目表"});
}

}  // namespace

// Kept apart from the fixture above, whose constructor would replace the shipped tables with its
// small ones.
class ShippedAccountNamesTest : public test::GameTest {};

TEST_F(ShippedAccountNamesTest, TheShippedCardsEntriesAndBankNameTheirAccountsAsTheListDoes) {
    std::ostringstream out;
    EXPECT_EQ(tables::check_account_names(host().resources().root(), out), 0) << out.str();
}
