// A headless frame of the four-line journal entry stage: the controller placing rows and setting
// nine labels, four line judges, the scorer, and the rest of the scene (meter, countdown, coins).
#include <benchmark/benchmark.h>

#include <string>

#include "entry/entry_scoring.h"
#include "headless_run.h"
#include "host/ui.h"

namespace {

struct Run : bench::HeadlessRun {
    Run() {
        load("S2_Stage3_2");
        // A question with four lines, so that every judge looks at its own row.
        QuestionDataController_002_01::f_QuestionNumber = 12;
        host().frame(host::Host::kHeadlessStep);
    }
};

// Answering: every chip at home, the judges report 0, the scorer waits.
void EntryFrameAnswering(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.ordinary_frame();
}
BENCHMARK(EntryFrameAnswering);

// Every chip in a cell: each judge compares its cell's tag, the scorer reads all four verdicts
// (the entry was scored once, on the first of these frames; the window stays open).
void EntryFramePlaced(benchmark::State& state) {
    Run run;
    for (int n = 1; n <= 4; ++n) {
        const std::string line = std::to_string(n);
        host::Object& chip = *run.host().find_by_name("Children_Money0" + line);
        host::Object& cell = run.host().find("Canvas/Lines/AnswerField_0" + line + "/J_Cell0" + line);
        cell.component<host::DropCell>().accept(chip.component<host::DragItem>());
    }
    run.ordinary_frame();
    for (auto _ : state) run.ordinary_frame();
}
BENCHMARK(EntryFramePlaced);

}  // namespace

BENCHMARK_MAIN();
