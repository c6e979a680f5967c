// A headless frame of the four-line journal entry stage: the controller placing rows and setting
// nine labels, four line judges, the scorer, and the rest of the scene (meter, countdown, coins).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "entry/entry_scoring.h"
#include "flow/counters.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"
#include "host/ui.h"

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
        host->load_now("S2_Stage3_2");
        // A question with four lines, so that every judge looks at its own row.
        host->frame(host::Host::kHeadlessStep);
        QuestionDataController_002_01::f_QuestionNumber = 12;
        host->frame(host::Host::kHeadlessStep);
    }
    ~Run() {
        host.reset();
        host::Registry::instance().reset_statics();
        std::filesystem::remove_all(data);
    }
    void frame() {
        // Stay clear of the time-out so every measured frame is an ordinary one.
        host->set_time_scale(0);
        host->frame(host::Host::kHeadlessStep);
    }
};

// Answering: every chip at home, the judges report 0, the scorer waits.
void EntryFrameAnswering(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.frame();
}
BENCHMARK(EntryFrameAnswering);

// Every chip in a cell: each judge compares its cell's tag, the scorer reads all four verdicts
// (the entry was scored once, on the first of these frames; the window stays open).
void EntryFramePlaced(benchmark::State& state) {
    Run run;
    for (int n = 1; n <= 4; ++n) {
        const std::string line = std::to_string(n);
        host::Object& chip = *run.host->find_by_name("Children_Money0" + line);
        host::Object& cell = run.host->find("Canvas/Lines/AnswerField_0" + line + "/J_Cell0" + line);
        cell.component<host::DropCell>().accept(chip.component<host::DragItem>());
    }
    run.frame();
    for (auto _ : state) run.frame();
}
BENCHMARK(EntryFramePlaced);

}  // namespace

BENCHMARK_MAIN();
