// The engine's costs on a real stage: one headless frame, one scene load, one durable save.
#include <benchmark/benchmark.h>

#include "headless_run.h"

namespace {

void StageFrame(benchmark::State& state) {
    bench::HeadlessRun run;
    run.load("S2_Stage1_1");
    for (auto _ : state) run.ordinary_frame();
}
BENCHMARK(StageFrame);

void StageLoad(benchmark::State& state) {
    bench::HeadlessRun run;
    for (auto _ : state) run.host().load_now("S2_Stage1_1");
}
BENCHMARK(StageLoad)->Unit(benchmark::kMicrosecond);

void SettingsWrite(benchmark::State& state) {
    bench::HeadlessRun run;
    int score = 0;
    for (auto _ : state) run.host().settings().set_int("score", ++score);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
