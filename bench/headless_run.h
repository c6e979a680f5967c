// bench/headless_run.h — what the headless benchmarks stand on: the game as it starts with no
// screen (a Host over the real resources with seed 1, on the null backend, the saved score read
// in), in a data dir of its own. When the run goes, so do its host and its data dir, and every
// static field is put back, so the next benchmark of the same program starts as the game does.
//
//   bench::HeadlessRun run;
//   run.load("S2_Stage1_1");
//   for (auto _ : state) run.ordinary_frame();
//
// A benchmark that needs another backend (no sound, a real video decoder, a screen) passes a
// function that changes the null one before the host is made; whatever it points to must
// outlive the run. A benchmark may also give a resources folder of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/registry.h"

namespace bench {

class HeadlessRun {
public:
    explicit HeadlessRun(const std::function<void(host::Backend&)>& adjust_backend = {},
                         const std::filesystem::path& resources = JIEDAI_BENCH_RESOURCES) {
        host::HostConfig config;
        config.resources_root = resources;
        config.data_dir = data_;
        config.seed = 1;
        host::Backend backend = null_.backend();
        if (adjust_backend) adjust_backend(backend);
        host_ = std::make_unique<host::Host>(config, backend);
        flow::load_score_at_startup();
        // A returning player's save: stages open straight into play.
        flow::mark_first_play_offered();
    }
    ~HeadlessRun() {
        host_.reset();
        host::Registry::instance().reset_statics();
        std::filesystem::remove_all(data_);
    }
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    host::Host& host() { return *host_; }

    // Loads the scene and runs its first frame.
    void load(const std::string& scene) {
        host_->load_now(scene);
        host_->frame(host::Host::kHeadlessStep);
    }
    // A frame that stays clear of the time-out, so every measured frame is an ordinary one.
    void ordinary_frame() {
        host_->game_clock().stop("a measured frame");
        host_->frame(host::Host::kHeadlessStep);
    }

private:
    std::filesystem::path data_ =
        std::filesystem::temp_directory_path() / ("jiedai-bench-" + std::to_string(std::random_device{}()));
    host::NullBackend null_;
    std::unique_ptr<host::Host> host_;
};

}  // namespace bench
