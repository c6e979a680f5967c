// `jiedai check` on the tables: the shipped data passes; broken tables fail with file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "host/host.h"
#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/check.h"

namespace {

// Runs the whole table check over the fixture's resources and compares its report and returned
// problem count with what is expected. The shipped tables must give zero problems, which is what
// makes the exact counts in the other tests meaningful: whatever is reported there comes from the
// files that test has replaced or removed. Each test edits the resources first and then calls
// check() once.
class TableCheckTest : public test::GameTest {
protected:
    std::string check(int* problems) {
        std::ostringstream out;
        *problems = tables::run_check(host().resources().root(), out);
        return out.str();
    }
};

TEST_F(TableCheckTest, TheShippedTablesPass) {
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_EQ(problems, 0) << out;
}

TEST_F(TableCheckTest, BrokenNumbersClassificationsAndCardsAreReportedWithFileAndLine) {
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                   "1,資產,現金,TRUE,FALSE\n"
                   "1,負債,應付帳款,FALSE,TRUE\n"
                   "3,資產類,土地,TRUE,FALSE\n"
                   "4,費用,雜費,TRUE,TRUE\n"
                   "50,收入,租金收入,FALSE,TRUE\n");
    int problems = 0;
    const std::string out = check(&problems);
    // Six of the seven problems are looked for by text; the seventh is the absent number 5, which
    // shows only in the count.
    const char* expected[] = {
        "ExcelData/Stage1_Level1.csv 第 3 列：編號 1 與第 2 列重複",
        "ExcelData/Stage1_Level1.csv 第 4 列：土地 的分類寫成「資產類」",
        "ExcelData/Stage1_Level1.csv 第 5 列：雜費 的增加與減少記在同一方",
        "ExcelData/Stage1_Level1.csv 第 6 列：編號 no 是 50，不在 1 到 5",
        "ExcelData/Stage1_Level1.csv 第 1 列：沒有一列的編號是 2",
        "ExcelData/Stage1_Level1.csv 第 6 列：找不到卡片圖 Lumeria/Level 1/50.png",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(problems, 7) << out;  // the five numbers 1..5 miss 2 and 5
}

TEST_F(TableCheckTest, AMissingCardAShortTableAndAnUnreadableFileFail) {
    remove_resource("Lumeria/Level 2/3.png");
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,資產,現金,TRUE,FALSE\n");
    write_resource("ExcelData/CharacterCC.csv", "lv,agi,str,dex,name,int_have_bug\n1,2,x,4,甲,5\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/Stage1_Level2.csv 第 4 列：找不到卡片圖 Lumeria/Level 2/3.png"), std::string::npos)
        << out;
    EXPECT_NE(out.find("ExcelData/Stage1_Level1.csv 第 1 列：表格只有 1 列題目"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/CharacterCC.csv 第 2 列：第 3 欄：str 寫成「x」，不是整數"), std::string::npos) << out;
    EXPECT_EQ(problems, 3) << out;
}

TEST_F(TableCheckTest, EntrySidesMustBeJOrD) {
    // The first row is correct. In the second only status_01 is wrong, and the count of 1 shows
    // that the unreadable side does not lead to a further complaint about the entry.
    write_resource("ExcelData/Project_001.csv",
                   "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n"
                   "1,買文具,文具用品,100,J,現金,100,D\n"
                   "2,收租金,現金,500,借,租金收入,500,D\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/Project_001.csv 第 3 列：status_01 寫成「借」；借方請寫 J、貸方請寫 D"), std::string::npos) << out;
    EXPECT_EQ(problems, 1) << out;
}

}  // namespace
