// Answering a card question headless: the button's routine from the press through the next
// card shown (draw, picture, row look-ups, log lines, countdown restart). A right answer also
// writes the score through to the settings store, one durable transaction, so it is measured
// apart from a wrong one. The runs have no sound device (the game then plays silently); the
// null backend's device reads the whole clip at every play to learn its length, which is a
// test double's cost, not the game's.
#include <benchmark/benchmark.h>

#include <string>

#include "headless_run.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"

namespace {

struct Run : bench::HeadlessRun {
    explicit Run(const std::string& scene) : HeadlessRun([](host::Backend& backend) { backend.audio = nullptr; }) {
        load(scene);
    }
    template <class Button>
    Button& button(const std::string& name) {
        return host().find("Canvas/Question/AnswerBar/AnswerButton/" + name).component<Button>();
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

// Answers each card on its own side (the left for a debit) when `rightly`, on the other when not.
void AnswerDirections(benchmark::State& state, bool rightly) {
    using C = QuestionDataControllerS2L1_01;
    Run run("S2_Stage2_1");
    auto& left = run.button<S2L1AnswerButton>("Left");
    auto& right = run.button<S2L1AnswerButton>("Right");
    for (auto _ : state) {
        const bool debit = C::f_HorL == 1 ? C::HigherStatusBool : C::LowerStatusBool;
        (debit == rightly ? left : right).ButtonCheckAnswer();
    }
}

// A wrong side: the full move to the next card and direction, without the score's write.
void DirectionWrongAnswer(benchmark::State& state) { AnswerDirections(state, false); }
BENCHMARK(DirectionWrongAnswer)->Iterations(20000)->Unit(benchmark::kMicrosecond);

// A right side: the same, plus the score written through to the settings store.
void DirectionRightAnswer(benchmark::State& state) { AnswerDirections(state, true); }
BENCHMARK(DirectionRightAnswer)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
