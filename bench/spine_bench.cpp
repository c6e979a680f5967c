// The engine's costs on a real stage: one headless frame, one scene load, one durable save.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "flow/counters.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"

namespace {

struct Run {
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("jiedai-bench-" + std::to_string(std::random_device{}()));
    host::NullBackend backend;
    std::unique_ptr<host::Host> host;
    Run() {
        host::HostConfig config;
        config.resources_root = JIEDAI_BENCH_RESOURCES;
        config.data_dir = data;
        config.seed = 1;
        host = std::make_unique<host::Host>(config, backend.backend());
        flow::load_score_at_startup();
    }
    ~Run() {
        host.reset();
        host::Registry::instance().reset_statics();
        std::filesystem::remove_all(data);
    }
};

void StageFrame(benchmark::State& state) {
    Run run;
    run.host->load_now("S2_Stage1_1");
    run.host->frame(host::Host::kHeadlessStep);
    for (auto _ : state) {
        // Stay clear of the time-out so every measured frame is an ordinary one.
        run.host->set_time_scale(0);
        run.host->frame(host::Host::kHeadlessStep);
    }
}
BENCHMARK(StageFrame);

void StageLoad(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.host->load_now("S2_Stage1_1");
}
BENCHMARK(StageLoad)->Unit(benchmark::kMicrosecond);

void SettingsWrite(benchmark::State& state) {
    Run run;
    int score = 0;
    for (auto _ : state) run.host->settings().set_int("score", ++score);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
