// The panel quiz of S2_Stage1, headless: loading its scene (seventy panels), an ordinary frame
// (the quiz re-checks all its panel fields), and a right answer with the frame that shows the
// next panel.
#include <benchmark/benchmark.h>

#include "headless_run.h"
#include "timed/panel_quiz.h"

namespace {

constexpr const char* kScene = "S2_Stage1";

struct Run : bench::HeadlessRun {
    Run() { load(kScene); }
    rannn& quiz() { return host().find("Canvas/Quiz").component<rannn>(); }
};

void PanelSceneLoad(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.load(kScene);
}
BENCHMARK(PanelSceneLoad)->Unit(benchmark::kMillisecond);

void PanelFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state) run.ordinary_frame();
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
        run.ordinary_frame();
    }
}
BENCHMARK(PanelRightAnswer);

}  // namespace

BENCHMARK_MAIN();
