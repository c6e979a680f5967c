// Recording one answer into the save's history: one durable transaction, as a stage does it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "host/save.h"
#include "learn/history_store.h"

namespace {

void RecordOneAnswer(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("jiedai_learn_bench_" + std::to_string(std::random_device{}()));
    {
        host::Save save(dir.string(), nullptr);
        learn::HistoryStore history(save);
        learn::AnswerRecord a{1766534400, "S2_Stage1_1", learn::QuestionKind::Classification, "Stage1_Level1#3",
                              "應付帳款", "資產", "負債", learn::Outcome::Wrong, 2.5, "負債", "應付帳款屬於負債"};
        for (auto _ : state) history.record(a);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(RecordOneAnswer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
