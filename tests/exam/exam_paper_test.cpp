// The mock exam's paper: drawn by topic in fixed numbers, scored in quarter points, kept in the save.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <sstream>

#include "exam/exam_check.h"
#include "exam/exam_paper.h"
#include "host/host.h"
#include "host/resources.h"
#include "host/save.h"
#include "support/game_fixture.h"

namespace {

// Questions are numbered from 1 in the map's key order, so {{"A", 5}, {"B", 100}} gives A the
// numbers 1 to 5 and B 6 to 105. All have four choices and answer 1, and the hand-in test counts
// its marks on that.
std::vector<exam::BankQuestion> bank_of(const std::map<std::string, int>& per_topic) {
    std::vector<exam::BankQuestion> bank;
    for (const auto& [topic, n] : per_topic)
        for (int k = 0; k < n; ++k) bank.push_back({static_cast<int>(bank.size()) + 1, topic, "q", {"a", "b", "c", "d"}, 1, ""});
    return bank;
}

// Looks each number up without checking the result, so the paper must come from this same bank. A
// topic with no question drawn gets no entry, which is why comparing with a whole map also shows
// that no other topic slipped in.
std::map<std::string, int> topics_of(const std::vector<int>& paper, const std::vector<exam::BankQuestion>& bank) {
    std::map<std::string, int> out;
    for (int no : paper) ++out[exam::find_question(bank, no)->topic];
    return out;
}

// Not reset between tests, so what a test draws depends on the tests run before it in the same
// process. The tests therefore compare counts, not particular question numbers.
int counter = 0;
// Returns a number from lo to hi, both included: for 0 to 9 the first three calls give 0, 9 and 8.
// hi must not be below lo, since hi = lo - 1 would divide by zero.
int pick(int lo, int hi) { return lo + (counter++ * 7919) % (hi - lo + 1); }

TEST(ExamPaper, EightyQuestionsInThePlansNumbersEachOnce) {
    const auto bank = bank_of({{"A", 60}, {"B", 60}, {"C", 60}, {"D", 70}});
    // Every topic here has more questions than the plan asks for, so nothing needs making up.
    const std::vector<exam::PlanItem> plan = {{"A", 20}, {"B", 30}, {"C", 10}, {"D", 20}};
    const auto paper = exam::draw_paper(bank, plan, pick);
    ASSERT_EQ(paper.size(), 80u);
    // A set drops repeats, so 80 entries mean 80 different questions.
    EXPECT_EQ(std::set<int>(paper.begin(), paper.end()).size(), 80u);
    EXPECT_EQ(topics_of(paper, bank), (std::map<std::string, int>{{"A", 20}, {"B", 30}, {"C", 10}, {"D", 20}}));
}

TEST(ExamPaper, ATopicShortOfItsCountIsMadeUpFromTheOthersAndASmallBankGivesAShortPaper) {
    const auto bank = bank_of({{"A", 5}, {"B", 100}});
    // A can give 5 of its 40, and the missing 35 come from B on top of its own 40, making 75. Z
    // asks for nothing and has no questions, which must do no harm.
    const auto paper = exam::draw_paper(bank, {{"A", 40}, {"B", 40}, {"Z", 0}}, pick);
    EXPECT_EQ(paper.size(), 80u);
    EXPECT_EQ(topics_of(paper, bank), (std::map<std::string, int>{{"A", 5}, {"B", 75}}));
    // With no other topic to make up from, the paper stops at the bank's 30 questions and repeats
    // none to reach 80.
    EXPECT_EQ(exam::draw_paper(bank_of({{"A", 30}}), {{"A", 80}}, pick).size(), 30u);
}

TEST(ExamPaper, ScoresAreQuarterPoints) {
    // A right answer is worth 125 hundredths: 49 right is 6125, written "61.25", and 70 right is
    // 8750, written "87.5" without the trailing zero.
    const std::vector<std::pair<int, std::string>> cases = {{80, "100"}, {0, "0"}, {48, "60"}, {70, "87.5"},
                                                            {49, "61.25"}, {1, "1.25"}, {47, "58.75"}};
    for (const auto& [right, text] : cases) EXPECT_EQ(exam::score_text(exam::score_hundredths(right)), text) << right;
    // 47 right is 5875 and 48 right is 6000, so these two lines pin the pass mark between
    // neighbouring scores.
    EXPECT_LT(exam::score_hundredths(47), exam::kPassHundredths);
    EXPECT_GE(exam::score_hundredths(48), exam::kPassHundredths);
}

TEST(ExamPaper, TheBankReadsWithOrWithoutExplanations) {
    const auto with = exam::read_bank("no,topic,question,choice_a,choice_b,choice_c,choice_d,answer,explanation\n"
                                      "3,分錄,Q,a,b,c,d,C,因為\n", "b.csv");
    ASSERT_EQ(with.size(), 1u);
    // The letter becomes a number counted from 1, so C is 3. That leaves 0 free to mean unanswered
    // in a paper.
    EXPECT_EQ(with[0].answer, 3);
    EXPECT_EQ(with[0].explanation, "因為");
    EXPECT_EQ(exam::read_bank("no,topic,question,choice_a,choice_b,choice_c,choice_d,answer\n1,t,Q,a,b,c,d,A\n", "b.csv")[0]
                  .explanation, "");
    // E is not one of the four choices, and a single such row fails the whole read.
    EXPECT_THROW(exam::read_bank("no,topic,question,choice_a,choice_b,choice_c,choice_d,answer\n1,t,Q,a,b,c,d,E\n", "b.csv"),
                 host::Failure);
}

TEST(ExamPaper, APaperThatNoLongerFitsTheBankOrWasTamperedWithIsRefusedAndSaysWhy) {
    test::TempDir dir;
    host::Save save(dir.path().string(), nullptr);
    const auto bank = bank_of({{"A", 3}});
    // The three parts are the question numbers, the answers in the same order, and the seconds
    // left. Answer 0 is a blank and 4 is (D).
    exam::save_paper(save, {{1, 2, 3}, {0, 2, 4}, 1234});
    std::string refused;
    const auto back = exam::load_paper(save, bank, &refused);
    ASSERT_TRUE(back);
    EXPECT_EQ(refused, "");
    EXPECT_EQ(back->answers, (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(back->seconds_left, 1234);
    // A bank of two has only the numbers 1 and 2, so the saved question 3 can't be found.
    EXPECT_FALSE(exam::load_paper(save, bank_of({{"A", 2}}), &refused));
    EXPECT_EQ(refused, "題庫裡已經沒有第 3 題");

    // Saved keys count from 0 while messages count from 1, so a bad exam.answer.2 is reported as
    // question 3. The limits are tried one step outside: 6001 against the full 6000 seconds, 81
    // against 80 questions.
    const struct {
        const char* key;
        int value;
        const char* why;
    } tampered[] = {
        {"exam.no.1", 1, "第 1 題出現不只一次"},      // one question twice (80 copies of one are the same fault)
        {"exam.answer.2", 7, "第 3 題的答案無法讀取"},
        {"exam.answer.0", -1, "第 1 題的答案無法讀取"},
        {"exam.seconds_left", 6001, "剩餘時間無法讀取"},
        {"exam.count", 81, "題數是 81 題"},
        {"exam.count", 0, "題數是 0 題"},
    };
    for (const auto& t : tampered) {
        // Saving a good paper again undoes the case before, so the one changed value has to be the
        // reason for the refusal.
        exam::save_paper(save, {{1, 2, 3}, {0, 2, 4}, 1234});
        save.set_int(t.key, t.value);
        refused.clear();
        EXPECT_FALSE(exam::load_paper(save, bank, &refused)) << t.key;
        EXPECT_EQ(refused, t.why) << t.key;
    }
    auto three_choices = bank;
    // Index 2 is question 3 and index 3 its choice (D). The saved answer 4 is still within 0 to 4,
    // but now points at an empty choice.
    three_choices[2].choices[3] = "";
    exam::save_paper(save, {{1, 2, 3}, {0, 2, 4}, 1234});
    EXPECT_FALSE(exam::load_paper(save, three_choices, &refused)) << "(D) of a question of three choices";
}

TEST(ExamPaper, HandingInRecordsBlanksAsUnansweredAndKeepsLastAndBest) {
    test::TempDir dir;
    host::Save save(dir.path().string(), nullptr);
    learn::HistoryStore history(save);
    const auto bank = bank_of({{"A", 4}});  // every answer is (A)
    exam::save_paper(save, {{1, 2, 3, 4}, {1, 2, 0, 0}, 600});
    const exam::Marks first = exam::hand_in(save, history, {{1, 2, 3, 4}, {1, 2, 0, 0}, 600}, bank, "S2_MockExam", 100);
    EXPECT_EQ(first.right, 1);
    EXPECT_EQ(first.wrong, 1);
    EXPECT_EQ(first.unanswered, 2);
    EXPECT_FALSE(exam::load_paper(save, bank, nullptr)) << "the paper is closed";
    exam::hand_in(save, history, {{1, 2, 3, 4}, {0, 0, 0, 0}, 0}, bank, "S2_MockExam", 200);
    // One right answer is 125 hundredths even on a paper of four questions. The blank second paper
    // replaces the last score but must not lower the best.
    EXPECT_EQ(save.get_int("exam.best"), 125);
    EXPECT_EQ(save.get_int("exam.last"), 0);

    EXPECT_EQ(history.by_day(10).at(0).second.answers, 2) << "two answers, six blanks";
    EXPECT_EQ(history.review_items().size(), 1u) << "only the wrong answer waits for review";
    // One right out of two answered is 50; counting the two blanks as well would give 25.
    EXPECT_EQ(history.progress()["S2_MockExam"].best_accuracy, 50);
    EXPECT_EQ(history.recent(10).back().outcome, learn::Outcome::Unanswered) << "kept as what it is";
}

}  // namespace

namespace {

class PlanCheckTest : public test::GameTest {
protected:
    // Runs the plan check on the fixture's resources and hands back both the count and the text,
    // so that a failed expectation can print what was reported. The report is flushed before its
    // stream is read.
    std::string check(int* problems) {
        std::ostringstream out;
        host::CheckReport report(out);
        exam::check_plan(host().resources().root(), report);
        *problems = report.count();
        report.flush();
        return out.str();
    }
};

TEST_F(PlanCheckTest, TheShippedPlanFitsTheShippedBank) {
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_EQ(problems, 0) << out;
}

TEST_F(PlanCheckTest, ABrokenPlanIsReportedLineByLine) {
    // Four faults: a topic listed twice, a topic the bank lacks, more questions than the bank
    // holds, and a total of 12 + 3 + 5 + 900 = 920. The header is row 1, so the second 分錄 is
    // reported at row 3 and the total at row 1.
    write_resource("ExcelData/MockExamPlan.csv", "topic,count\n分錄,12\n分錄,3\n不存在,5\n期末調整,900\n");
    int problems = 0;
    const std::string out = check(&problems);
    EXPECT_EQ(problems, 4) << out;
    EXPECT_NE(out.find("MockExamPlan.csv 第 3 列：主題「分錄」列了兩次"), std::string::npos) << out;
    EXPECT_NE(out.find("MockExamPlan.csv 第 4 列：題庫沒有主題「不存在」的題目"), std::string::npos) << out;
    EXPECT_NE(out.find("MockExamPlan.csv 第 5 列：主題「期末調整」在題庫只有"), std::string::npos) << out;
    EXPECT_NE(out.find("MockExamPlan.csv 第 1 列：各主題題數合計 920 題"), std::string::npos) << out;
    write_resource("ExcelData/MockExamPlan.csv", "topic,count\n分錄,很多\n");
    check(&problems);
    EXPECT_GE(problems, 1);
}

}  // namespace

namespace {

TEST_F(PlanCheckTest, TheShippedPlanDrawsTheExamsSharesSixtyFourAccountingAndSixteenCommon) {
    const auto bank = exam::read_bank(host().resources().read("ExcelData/QuestionBank", ".csv"), "bank");
    const auto plan = exam::read_plan(host().resources().read("ExcelData/MockExamPlan", ".csv"), "plan");
    const std::set<std::string> common = {"職業安全衛生", "工作倫理與職業道德", "環境保護", "節能減碳"};
    // One engine runs on through all five rounds, so the rounds don't repeat one sequence. The
    // expectations are shares that must hold whatever questions are drawn.
    std::mt19937 engine(19);
    for (int round = 0; round < 5; ++round) {
        const auto paper =
            exam::draw_paper(bank, plan, [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); });
        ASSERT_EQ(paper.size(), 80u);
        std::map<std::string, int> by_topic;
        for (int no : paper) ++by_topic[exam::find_question(bank, no)->topic];
        int from_common = 0;
        for (const std::string& topic : common) {
            // operator[] gives 0 for a topic that was not drawn, so a missing topic fails here
            // with its name instead of throwing.
            EXPECT_EQ(by_topic[topic], 4) << topic;
            from_common += by_topic[topic];
        }
        EXPECT_EQ(from_common, 16);
        // Bank reconciliation is the 乙級's: one question at most.
        EXPECT_LE(by_topic["現金與銀行調節"], 1);
        EXPECT_EQ(by_topic["會計資訊系統"], 6);
        // The two topics share six questions, and how they split them is left open.
        EXPECT_EQ(by_topic["商業會計法規"] + by_topic["營業稅與統一發票"], 6);
    }
}

}  // namespace
