// The engine's costs on a real stage: one headless frame, one scene load, one durable save.
//
// A scene load is measured cold (a fresh run: its pictures are read for the first time) and
// warm (the same scene again, pictures cached). ScaledSceneLoad loads the panel quiz with its
// panels copied N times and reports, as `vs_one`, its time over the plain scene's in the same
// run (blocks of each in turn, median against median): a load that grows linearly with the
// scene keeps it near N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "headless_run.h"
#include "host/save.h"
#include "host/value.h"

namespace {

void StageFrame(benchmark::State& state) {
    bench::HeadlessRun run;
    run.load("S2_Stage1_1");
    for (auto _ : state) run.ordinary_frame();
}
BENCHMARK(StageFrame);

void StageLoadCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            bench::HeadlessRun run;
            state.ResumeTiming();
            run.host().load_now("S2_Stage1_1");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(StageLoadCold)->Unit(benchmark::kMicrosecond);

void StageLoadWarm(benchmark::State& state) {
    bench::HeadlessRun run;
    run.host().load_now("S2_Stage1_1");
    for (auto _ : state) run.host().load_now("S2_Stage1_1");
}
BENCHMARK(StageLoadWarm)->Unit(benchmark::kMicrosecond);

// A resources folder that shows the real one through links, with the scaled panel quizzes
// added as scenes/S2_Stage1_xN.json.
class ScaledScenes {
public:
    ScaledScenes() {
        const std::filesystem::path real = JIEDAI_BENCH_RESOURCES;
        std::filesystem::create_directories(root_ / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(real))
            if (entry.path().filename() != "scenes") std::filesystem::create_symlink(entry.path(), root_ / entry.path().filename());
        for (const auto& entry : std::filesystem::directory_iterator(real / "scenes"))
            std::filesystem::create_symlink(entry.path(), root_ / "scenes" / entry.path().filename());
        std::ifstream in(real / "scenes/S2_Stage1.json");
        std::stringstream text;
        text << in.rdbuf();
        original_ = host::Value::parse_json(text.str());
    }
    ~ScaledScenes() { std::filesystem::remove_all(root_); }

    const std::filesystem::path& root() const { return root_; }

    // Writes the scene with every panel copied `times` times (the copies named Q1_2, ...).
    std::string write(int times) {
        const std::string name = "S2_Stage1_x" + std::to_string(times);
        host::Value scene = original_;
        host::Value::Array objects = scene.find("objects")->as_array();
        host::Value canvas = objects.at(0);
        host::Value::Array children = canvas.find("children")->as_array();
        for (host::Value& child : children) {
            if (child.find("name")->as_string() != "Panels") continue;
            const host::Value::Array panels = child.find("children")->as_array();
            host::Value::Array copied = panels;
            for (int copy = 2; copy <= times; ++copy)
                for (host::Value panel : panels) {
                    panel.set("name", panel.find("name")->as_string() + "_" + std::to_string(copy));
                    copied.push_back(std::move(panel));
                }
            child.set("children", host::Value(std::move(copied)));
        }
        canvas.set("children", host::Value(std::move(children)));
        objects[0] = std::move(canvas);
        scene.set("objects", host::Value(std::move(objects)));
        std::ofstream(root_ / "scenes" / (name + ".json")) << scene.to_json();
        return name;
    }

private:
    std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("jiedai-bench-scenes-" + std::to_string(std::random_device{}()));
    host::Value original_;
};

double load_seconds(host::Host& host, const std::string& scene) {
    const auto start = std::chrono::steady_clock::now();
    host.load_now(scene);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void ScaledSceneLoad(benchmark::State& state) {
    ScaledScenes scenes;
    const std::string one = scenes.write(1), scaled = scenes.write(int(state.range(0)));
    bench::HeadlessRun run([&](host::Backend&) {}, scenes.root());
    // The ratio comes from blocks of plain and scaled loads in turn, median against median, so
    // that a change in the machine's speed during the run falls on both; the first load of a
    // block, which also destroys the other kind's scene, is left out.
    std::vector<double> ones, scaleds;
    for (int block = 0; block < 5; ++block) {
        run.host().load_now(one);
        for (int i = 0; i < 9; ++i) ones.push_back(load_seconds(run.host(), one));
        run.host().load_now(scaled);
        for (int i = 0; i < 3; ++i) scaleds.push_back(load_seconds(run.host(), scaled));
    }
    for (auto _ : state) load_seconds(run.host(), scaled);
    state.counters["vs_one"] = median(scaleds) / median(ones);
}
BENCHMARK(ScaledSceneLoad)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void SettingsWrite(benchmark::State& state) {
    bench::HeadlessRun run;
    int score = 0;
    for (auto _ : state) run.host().settings().set_int("score", ++score);
}
BENCHMARK(SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
