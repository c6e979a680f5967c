// Answering a card question headless: the button's routine from the press through the next
// card shown (draw, picture, row look-ups, log lines, countdown restart). A right answer also
// writes the score through to the settings store, one durable transaction, so it is measured
// apart from a wrong one. The runs have no sound device (the game then plays silently); the
// null backend's device reads the whole clip at every play to learn its length, which is a
// test double's cost, not the game's.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "flow/counters.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"

namespace {

struct Run {
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("jiedai-bench-" + std::to_string(std::random_device{}()));
    host::NullBackend backend;
    std::unique_ptr<host::Host> host;
    explicit Run(const std::string& scene) {
        host::HostConfig config;
        config.resources_root = JIEDAI_BENCH_RESOURCES;
        config.data_dir = data;
        config.seed = 1;
        host::Backend silent = backend.backend();
        silent.audio = nullptr;
        host = std::make_unique<host::Host>(config, silent);
        flow::load_score_at_startup();
        host->load_now(scene);
        host->frame(host::Host::kHeadlessStep);
    }
    ~Run() {
        host.reset();
        host::Registry::instance().reset_statics();
        std::filesystem::remove_all(data);
    }
    template <class Button>
    Button& button(const std::string& name) {
        return host->find("Canvas/Question/AnswerBar/AnswerButton/" + name).component<Button>();
    }
};

const char* button_for(const std::string& classification) {
    if (classification == "資產") return "Asset";
    if (classification == "負債") return "Liability";
    if (classification == "權益") return "Equity";
    if (classification == "收入") return "Revenue";
    return "Expense";
}

void ClassificationRightAnswer(benchmark::State& state) {
    Run run("S2_Stage1_1");
    for (auto _ : state) run.button<S1L1AnswerButton>(button_for(QuestionDataControllerS1L1_01::AssetAccounts)).ButtonCheckAnswer();
}
BENCHMARK(ClassificationRightAnswer)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void ClassificationWrongAnswer(benchmark::State& state) {
    Run run("S2_Stage1_1");
    auto& wrong = run.button<S1L1AnswerButton>(QuestionDataControllerS1L1_01::AssetAccounts == "資產" ? "Liability" : "Asset");
    for (auto _ : state) wrong.ButtonCheckAnswer();
}
BENCHMARK(ClassificationWrongAnswer)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A wrong side: the full move to the next card and direction, without the score's write.
void DirectionWrongAnswer(benchmark::State& state) {
    using C = QuestionDataControllerS2L1_01;
    Run run("S2_Stage2_1");
    auto& left = run.button<S2L1AnswerButton>("Left");
    auto& right = run.button<S2L1AnswerButton>("Right");
    for (auto _ : state) {
        const bool debit = C::f_HorL == 1 ? C::HigherStatusBool : C::LowerStatusBool;
        (debit ? right : left).ButtonCheckAnswer();
    }
}
BENCHMARK(DirectionWrongAnswer)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A right side: the same, plus the score written through to the settings store.
void DirectionRightAnswer(benchmark::State& state) {
    using C = QuestionDataControllerS2L1_01;
    Run run("S2_Stage2_1");
    auto& left = run.button<S2L1AnswerButton>("Left");
    auto& right = run.button<S2L1AnswerButton>("Right");
    for (auto _ : state) {
        const bool debit = C::f_HorL == 1 ? C::HigherStatusBool : C::LowerStatusBool;
        (debit ? left : right).ButtonCheckAnswer();
    }
}
BENCHMARK(DirectionRightAnswer)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
