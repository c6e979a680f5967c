// `jiedai check` on the tables: the shipped data passes; broken tables fail with file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/check.h"

namespace {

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
    // Five rows allow the numbers 1 to 5. The second row repeats 1, and the last uses 50, which
    // breaks two rules at once: it is out of range and has no picture. Row 4 marks both sides
    // TRUE, which would make one side an increase and a decrease.
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n"
                   "1,資產,現金,TRUE,FALSE\n"
                   "1,負債,應付帳款,FALSE,TRUE\n"
                   "3,資產類,土地,TRUE,FALSE\n"
                   "4,費用,雜費,TRUE,TRUE\n"
                   "50,收入,租金收入,FALSE,TRUE\n");
    int problems = 0;
    const std::string out = check(&problems);
    // Only the missing number 2 is looked for by its text; the missing 5 is the seventh problem in
    // the count.
    const char* expected[] = {
        "ExcelData/Stage1_Level1.csv:3: no 1 again",
        "ExcelData/Stage1_Level1.csv:4: classification \"資產類\"",
        "ExcelData/Stage1_Level1.csv:5: 雜費: an increase and a decrease",
        "ExcelData/Stage1_Level1.csv:6: no 50 is outside 1 to 5",
        "ExcelData/Stage1_Level1.csv:1: no row is numbered 2",
        "ExcelData/Stage1_Level1.csv:6: no card picture Lumeria/Level 1/50.png",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(problems, 7) << out;  // the five numbers 1..5 miss 2 and 5
}

TEST_F(TableCheckTest, AMissingCardAShortTableAndAnUnreadableFileFail) {
    remove_resource("Lumeria/Level 2/3.png");
    // The one row is numbered correctly, so only the table's length is wrong, and that is reported
    // on the header line.
    write_resource("ExcelData/Stage1_Level1.csv",
                   "no,assetaccounts,questiontitle,higherstatusbool,lowerstatusbool\n1,資產,現金,TRUE,FALSE\n");
    // The x stands in str, the third column, which must hold a number.
    write_resource("ExcelData/CharacterCC.csv", "lv,agi,str,dex,name,int_have_bug\n1,2,x,4,甲,5\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/Stage1_Level2.csv:4: no card picture Lumeria/Level 2/3.png"), std::string::npos)
        << out;
    EXPECT_NE(out.find("ExcelData/Stage1_Level1.csv:1: the table has 1 row(s)"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/CharacterCC.csv:2: column 3:"), std::string::npos) << out;
    // Three files are involved and each gives one problem, so a table that cannot be read does not
    // stop the check of the others.
    EXPECT_EQ(problems, 3) << out;
}

TEST_F(TableCheckTest, EntrySidesMustBeJOrD) {
    // The first entry is valid, and the second has a correct D on its other side, so 借 in place of
    // J is the only fault. This header has no topic or compose column, and this check does not
    // count that as a problem.
    write_resource("ExcelData/Project_001.csv",
                   "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n"
                   "1,買文具,文具用品,100,J,現金,100,D\n"
                   "2,收租金,現金,500,借,租金收入,500,D\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/Project_001.csv:3: status_01 is \"借\""), std::string::npos) << out;
    EXPECT_EQ(problems, 1) << out;
}

}  // namespace
