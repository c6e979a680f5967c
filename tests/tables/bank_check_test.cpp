// The question bank's rule of `jiedai check`: the shipped bank passes; a broken one is reported
// row by row, with file and line.
#include <gtest/gtest.h>

#include <array>
#include <sstream>

#include "host/host.h"
#include "host/resources.h"
#include "support/game_fixture.h"
#include "tables/bank_check.h"

namespace {

// Runs the question bank rule over the fixture's resources and compares the report's text and
// problem count with what a given bank should produce. A test first replaces the bank with
// write_resource, if it needs a broken one, and then calls check(), which builds a new report each
// time, so counts do not add up between calls. The exact count matters as much as the text: it
// shows that one fault is not reported twice. The share of questions whose key is the longest
// choice is also tested directly on BankQuestion values.
class BankCheckTest : public test::GameTest {
protected:
    std::string check(int* problems) {
        std::ostringstream out;
        host::CheckReport report(out);
        tables::check_question_bank(host().resources().root(), report);
        *problems = report.count();
        // The flush comes before out.str(), so that anything the report still holds back is in the
        // returned text.
        report.flush();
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
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 3 列：第 3 欄：這一格的文字不是 UTF-8"), std::string::npos) << out;
}

TEST_F(BankCheckTest, EveryRowNeedsATopicFourDifferentChoicesAKeyAndAnExplanation) {
    // Row 1 is correct and each later row breaks one rule, so question n is reported on file line
    // n + 1. In question 4 choice C is 借 with a trailing space and still equals A, so spaces at
    // the end do not make a choice different. The last row is the eighth but is numbered 9,
    // outside 1 to 8.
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
        "ExcelData/QuestionBank.csv 第 3 列：第 2 題沒有主題",
        "ExcelData/QuestionBank.csv 第 4 列：第 3 題的選項 D 是空的",
        "ExcelData/QuestionBank.csv 第 5 列：第 4 題的選項 A 與 C 相同（「借」）",
        "ExcelData/QuestionBank.csv 第 6 列：第 5 題的答案寫成「E」",
        "ExcelData/QuestionBank.csv 第 7 列：第 6 題的答案寫成「a」",
        "ExcelData/QuestionBank.csv 第 8 列：第 7 題沒有解析",
        "ExcelData/QuestionBank.csv 第 9 列：編號 no 寫成「9」，不是 1 到 8 的數字",
    };
    for (const char* line : expected) EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // Seven faulty rows give seven problems: a row with one fault must not set off a second rule.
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
                   "3,分錄,甲,借," + repeat("貸", 90) + ",都可,都不可,A,選項太長。\n"
                   // Each distinct text is measured once; a repeated one is still told on its own row.
                   "4,分錄," + repeat("貸", 160) + ",借," + repeat("貸", 90) + ",都可,都不可,A,又太長。\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 3 列：第 2 題的題目有 160 字，縮到最小字仍放不進題板"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 4 列：第 3 題的選項 B 有 90 字"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 5 列：第 4 題的題目有 160 字"), std::string::npos) << out;
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 5 列：第 4 題的選項 B 有 90 字"), std::string::npos) << out;
    // One problem each for questions 2 and 3 and two for question 4, whose question and choice B
    // repeat the overlong texts of the rows before it.
    EXPECT_EQ(problems, 4) << out;
}

TEST_F(BankCheckTest, ABankWithoutTheExplanationColumnIsReportedOnceOnItsHeader) {
    // Both rows lack an explanation, yet the count must be 1: the fault lies in the header and is
    // not repeated for each row.
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer\n"
                   "1,分錄,甲,借,貸,都可,都不可,A\n"
                   "2,分錄,乙,借,貸,都可,都不可,B\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 1 列：標題列少了「explanation」這一欄"), std::string::npos)
        << out;
    EXPECT_EQ(problems, 1) << out;
}

TEST_F(BankCheckTest, AMissingColumnOrAnUnreadableFileStopsTheRuleWithOneProblem) {
    write_resource("ExcelData/QuestionBank.csv", "no,topic,question,choice_a,choice_b,choice_c,answer,explanation\n"
                                                 "1,分錄,甲,借,貸,都可,A,說明\n");
    int problems = 0;
    std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 1 列：標題列少了「choice_d」這一欄"), std::string::npos)
        << out;
    EXPECT_EQ(problems, 1) << out;

    // This header lacks the choice, answer and explanation columns too, but the open quote is the
    // one problem reported: a file that cannot be read as CSV stops the rule before its columns
    // are judged.
    write_resource("ExcelData/QuestionBank.csv", "no,topic,question\n1,分錄,\"甲\n");
    out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 2 列：第 3 欄：這一格的引號沒有結束"), std::string::npos) << out;
    EXPECT_EQ(problems, 1) << out;
}

}  // namespace

namespace {

TEST(LongestKeys, TheShareIsCountedPerTopicAsThePanelShowsTheChoices) {
    // Builds a question with a filler text and explanation, since only the topic, the choices and
    // the key matter here. The answer counts from 1, so 2 means the second choice.
    auto q = [](int no, const char* topic, std::array<std::string, 4> choices, int answer) {
        return tables::BankQuestion{no, topic, "?", std::move(choices), answer, "e"};
    };
    const std::vector<tables::BankQuestion> bank = {
        q(1, "甲", {"資產增加，負債增加", "借方", "貸方", "不記"}, 1),   // the one longest: counted
        q(2, "甲", {"借方", "貸方", "借貸都可", "不必記錄"}, 3),         // as long as another: not
        q(3, "甲", {"1,000 元", "200 元", "30 元", "存貨週轉"}, 1),    // digits count half a character
        q(4, "甲", {"現金", "應收帳款", "存貨", "土地"}, 2),
        q(5, "乙", {"現金", "銀行存款", "存貨", "土地"}, 2),
    };
    // For 甲 the keys of questions 1 and 4 stand alone as longest, 4 characters against 2 in
    // question 4. In question 2 the key 借貸都可 ties with 不必記錄 at 4 characters, and a tie does not
    // count.
    const auto shares = tables::longest_key_shares(bank);
    EXPECT_EQ(shares.at("甲").questions, 4);
    EXPECT_EQ(shares.at("甲").longest_keys, (std::vector<int>{1, 4}));
    EXPECT_FALSE(shares.at("甲").within_limit()) << "two of four is more than a quarter";
    EXPECT_TRUE(shares.at("乙").within_limit()) << "one of one is the least a topic may have";
    // Over the whole bank the longest keys are questions 1, 4 and 5, so 3 of 5 is 60%. 乙 has 1 of
    // 1, or 100%, and so ranks above 甲 with 2 of 4.
    EXPECT_EQ(tables::longest_key_summary(bank), "答案是唯一最長選項：全題庫 60%，最高的主題「乙」100%");
}

TEST_F(BankCheckTest, ATopicWhoseKeyIsTooOftenTheLongestChoiceIsNamedWithItsQuestions) {
    // In questions 1 and 2 the key is the long choice; in 3 and 4 it is a single character beside
    // longer ones. That makes 2 of 4, over the quarter allowed. The topic gets one problem, placed
    // on the row of question 1, with both question numbers listed.
    write_resource("ExcelData/QuestionBank.csv",
                   "no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
                   "1,分錄,甲,資產增加、負債增加,借,貸,都不,A,e\n"
                   "2,分錄,乙,借,資產增加、負債增加,貸,都不,B,e\n"
                   "3,分錄,丙,借,貸,都可,都不可,A,e\n"
                   "4,分錄,丁,借,貸,都可,都不可,B,e\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_NE(out.find("ExcelData/QuestionBank.csv 第 2 列：主題「分錄」有 2 / 4 題（50%）的答案是唯一最長的選項"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("（第 1、2 題）"), std::string::npos) << out;
    EXPECT_EQ(problems, 1) << out;
}

TEST_F(BankCheckTest, InTheShippedBankTheKeyIsTheLongestChoiceInAtMostAQuarterOfEachTopic) {
    const auto bank = tables::read_bank(host().resources().read("ExcelData/QuestionBank", ".csv"), "bank");
    // Goes through the topics one by one without stopping at the first over the limit, so a
    // failing run names each of them with its figures.
    for (const auto& [topic, share] : tables::longest_key_shares(bank))
        EXPECT_TRUE(share.within_limit()) << topic << ": " << share.longest_keys.size() << " of " << share.questions;
}

}  // namespace
