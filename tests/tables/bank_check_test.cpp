// The question bank's rule of `jiedai check`: the shipped bank passes; a broken one is reported
// row by row, with file and line.
#include <gtest/gtest.h>

#include <sstream>

#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/bank_check.h"

namespace {

class BankCheckTest : public test::GameTest {
protected:
    std::string check(int* problems) {
        std::ostringstream out;
        host::CheckReport report(out);
        tables::check_question_bank(host().resources().root(), report);
        *problems = report.count();
        return out.str();
    }
};

TEST_F(BankCheckTest, TheShippedBankPasses) {
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_EQ(problems, 0) << out;
}

// A question saved in another code page would show as broken characters on the panel.
TEST_F(BankCheckTest, AQuestionThatIsNotUtf8TextFailsAtItsRowAndColumn) {
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
                   "1,會計要素,下列何者屬於資產？,現金,應付帳款,租金收入,預收租金,A,現金是資產。\n"
                   "2,會計要素,\xA4\x55\xA6\x43\xA6\xF3\xAA\xCC,現金,應付帳款,租金收入,預收租金,A,現金是資產。\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_EQ(problems, 1) << out;
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:3: column 3: the text is not UTF-8"), std::string::npos) << out;
}

TEST_F(BankCheckTest, EveryRowNeedsATopicFourDifferentChoicesAKeyAndAnExplanation) {
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
                   "1,分錄,甲,借,貸,都可,都不可,A,借方。\n"
                   "2,,乙,借,貸,都可,都不可,B,貸方。\n"
                   "3,分錄,丙,借,貸,都可,,C,三個選項不夠。\n"
                   "4,分錄,丁,借,貸,借 ,都不可,D,重複的選項。\n"
                   "5,分錄,戊,借,貸,都可,都不可,E,沒有這個選項。\n"
                   "6,分錄,己,借,貸,都可,都不可,a,小寫。\n"
                   "7,分錄,庚,借,貸,都可,都不可,A,\n"
                   "9,分錄,辛,借,貸,都可,都不可,A,編號跳號。\n");
    int problems = 0;
    const std::string out = check(&problems);
    const char* expected[] = {
        "ExcelData/QuestionBank.csv:3: question 2 has no topic",
        "ExcelData/QuestionBank.csv:4: question 3: choice D is empty",
        "ExcelData/QuestionBank.csv:5: question 4: choices A and C are the same, \"借\"",
        "ExcelData/QuestionBank.csv:6: question 5: the answer is \"E\"",
        "ExcelData/QuestionBank.csv:7: question 6: the answer is \"a\"",
        "ExcelData/QuestionBank.csv:8: question 7 has no explanation",
        "ExcelData/QuestionBank.csv:9: no \"9\" is not a number from 1 to 8",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    EXPECT_EQ(problems, 7) << out;
}

TEST_F(BankCheckTest, AQuestionOrChoiceTooLongForItsPanelEvenShrunkIsRefused) {
    const auto repeat = [](const std::string& unit, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += unit;
        return out;
    };
    // Three lines of the smallest letters hold about 147 characters, a button two lines of 41.
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
                   "1,分錄," + repeat("借", 140) + ",借,貸,都可,都不可,A,長而放得下。\n"
                   "2,分錄," + repeat("貸", 160) + ",借,貸,都可,都不可,A,太長。\n"
                   "3,分錄,甲,借," + repeat("貸", 90) + ",都可,都不可,A,選項太長。\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:3: question 2 is too long for its panel"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:4: question 3: choice B is too long"), std::string::npos) << out;
    EXPECT_EQ(problems, 2) << out;
}

TEST_F(BankCheckTest, ABankWithoutTheExplanationColumnIsReportedOnceOnItsHeader) {
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer\n"
                   "1,分錄,甲,借,貸,都可,都不可,A\n"
                   "2,分錄,乙,借,貸,都可,都不可,B\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:1: the header has no column \"explanation\""), std::string::npos)
        << out;
    EXPECT_EQ(problems, 1) << out;
}

TEST_F(BankCheckTest, AMissingColumnOrAnUnreadableFileStopsTheRuleWithOneProblem) {
    write_resource("ExcelData/QuestionBank.csv", "no,topic,question,choice_a,choice_b,choice_c,answer,explanation\n"
                                                 "1,分錄,甲,借,貸,都可,A,說明\n");
    int problems = 0;
    std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:1: the header has no column \"choice_d\""), std::string::npos)
        << out;
    EXPECT_EQ(problems, 1) << out;

    write_resource("ExcelData/QuestionBank.csv", "no,topic,question\n1,分錄,\"甲\n");
    out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv:2: column 3:"), std::string::npos) << out;
    EXPECT_EQ(problems, 1) << out;
}

}  // namespace
