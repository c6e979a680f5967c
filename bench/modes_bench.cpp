// The two modes' own work: drawing a mock-exam paper of 80 from a bank of 250 questions over
// five topics, and scoring a written four-line entry (right, and wrong in every line).
#include <benchmark/benchmark.h>

#include <random>

#include "compose/composed_entry.h"
#include "exam/exam_paper.h"

namespace {

// Question i goes to topic i % 5, so each topic gets 50 of the 250 questions, well above the
// largest share the plan asks for (20); the shares 16 + 16 + 20 + 12 + 16 make the paper of 80.
void DrawPaperOfEightyFromTwoHundredFifty(benchmark::State& state) {
    const char* topics[] = {"會計要素與方程式", "借貸法則", "分錄", "易混淆科目", "期末調整"};
    std::vector<exam::BankQuestion> bank;
    for (int i = 1; i <= 250; ++i) bank.push_back({i, topics[i % 5], "問題", {"甲", "乙", "丙", "丁"}, 1 + i % 4, "解析"});
    const std::vector<exam::PlanItem> plan = {{topics[0], 16}, {topics[1], 16}, {topics[2], 20}, {topics[3], 12}, {topics[4], 16}};
    // Seeded once, outside the timed loop: the sequence of papers repeats from run to run, while
    // successive iterations draw from different engine states. Both bounds of pick are inclusive.
    std::mt19937 engine(1);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine); };
    for (auto _ : state) benchmark::DoNotOptimize(exam::draw_paper(bank, plan, pick).size());
}
BENCHMARK(DrawPaperOfEightyFromTwoHundredFifty);

using compose::Line;
using compose::Side;
// A balanced entry: debits 300000 + 200000 equal credits 450000 + 50000.
const std::vector<Line> kAnswer = {
    {"現金", Side::Debit, 300000}, {"運輸設備", Side::Debit, 200000}, {"業主資本", Side::Credit, 450000},
    {"應付帳款", Side::Credit, 50000}};

void ScoreComposedEntryRight(benchmark::State& state) {
    // The first and last lines change places, so comparing by position alone would not match them.
    const std::vector<Line> given = {kAnswer[3], kAnswer[1], kAnswer[2], kAnswer[0]};
    for (auto _ : state) benchmark::DoNotOptimize(compose::score(kAnswer, given).right);
}
BENCHMARK(ScoreComposedEntryRight);

void ScoreComposedEntryWrongEverywhere(benchmark::State& state) {
    // Each line misses differently: 現金 on the wrong side, 運輸設備 at 20000 instead of 200000, 應付票據
    // with the side and amount of 應付帳款, and 銀行存款, absent from the answer, at 1.
    const std::vector<Line> given = {{"現金", Side::Credit, 300000}, {"運輸設備", Side::Debit, 20000},
                                     {"應付票據", Side::Credit, 50000}, {"銀行存款", Side::Debit, 1}};
    for (auto _ : state) benchmark::DoNotOptimize(compose::score(kAnswer, given).lines.size());
}
BENCHMARK(ScoreComposedEntryWrongEverywhere);

}  // namespace

BENCHMARK_MAIN();
