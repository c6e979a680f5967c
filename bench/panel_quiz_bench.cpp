// The panel quiz of S2_Stage1, headless: loading its scene (seventy panels), an ordinary frame
// (the quiz re-checks all its panel fields), and a right answer with the frame that shows the
// next panel.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "flow/counters.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"
#include "timed/panel_quiz.h"

namespace {

struct Run {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("jiedai-bench-" + std::to_string(std::random_device{}()));
    host::NullBackend backend;
    std::unique_ptr<host::Host> host;
    Run() {
        host::HostConfig config;
        config.resources_root = JIEDAI_BENCH_RESOURCES;
        config.data_dir = data;
        config.seed = 1;
        host = std::make_unique<host::Host>(config, backend.backend());
        flow::load_score_at_startup();
        load();
    }
    ~Run() {
        host.reset();
        host::Registry::instance().reset_statics();
        std::filesystem::remove_all(data);
    }
    void load() {
        host->load_now("S2_Stage1");
        host->frame(host::Host::kHeadlessStep);
    }
    rannn& quiz() { return host->find("Canvas/Quiz").component<rannn>(); }
    void frame() {
        // Stay clear of the time-out so every measured frame is an ordinary one.
        host->set_time_scale(0);
        host->frame(host::Host::kHeadlessStep);
    }
};

void PanelSceneLoad(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.load();
}
BENCHMARK(PanelSceneLoad)->Unit(benchmark::kMillisecond);

void PanelFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.frame();
}
BENCHMARK(PanelFrame);

// ToQ draws the next number (clearing earlier marks whenever all seventy are used) and the
// frame after it swaps the panels; t is held below the stage end so the scene stays.
void PanelRightAnswer(benchmark::State& state) {
    Run run;
    rannn& quiz = run.quiz();
    for (auto _ : state) {
        quiz.t = 1;
        quiz.ToQ();
        run.frame();
    }
}
BENCHMARK(PanelRightAnswer);

}  // namespace

BENCHMARK_MAIN();
