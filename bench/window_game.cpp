// The game's side of the window benchmarks: the start-up path of `jiedai --scene SCENE`, in
// the same order and through the same calls as the game (the display module, the host, the
// scene), then FRAMES more frames of update, draw and present.
//
//   window_game SCENE FRAMES
//
// Prints one line of JSON like bare_sdl: the monotonic time (ns) right after the first
// present, and the process CPU time (ns) of the FRAMES frames after it. The window holds its
// presents 1/60 s apart, and that waiting costs no CPU time, so cpu_ns is the frames' work.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "app/application.h"
#include "app/display_loader.h"
#include "host/host.h"

namespace {

long long clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_game SCENE FRAMES\n");
        return 2;
    }
    char data_template[] = "/tmp/jiedai-bench-XXXXXX";
    const char* data_dir = mkdtemp(data_template);
    app::Options options;
    options.resources = JIEDAI_BENCH_RESOURCES;
    options.data_dir = data_dir ? data_dir : ".";
    options.seed = 1;
    options.control = true;  // keeps the debug log off stderr, as under automation
    options.scene = argv[1];

    std::string error;
    auto display = app::load_display(false, host::DisplayOptions{}, &error);
    if (!display) {
        std::fprintf(stderr, "window_game: %s\n", error.c_str());
        return 1;
    }
    auto host = app::make_host(options, display->backend());
    host->load_now(options.scene);
    display->pump(*host);
    host->frame(host::Host::kHeadlessStep);
    display->present(*host);
    const long long first = clock_ns(CLOCK_MONOTONIC);

    const int frames = std::atoi(argv[2]);
    const long long cpu0 = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        display->pump(*host);
        host->frame(host::Host::kHeadlessStep);
        display->present(*host);
    }
    const long long cpu = clock_ns(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
    std::printf("{\"first_frame_ns\":%lld,\"cpu_ns\":%lld,\"frames\":%d,\"scene\":\"%s\"}\n", first, cpu, frames,
                host->scene_name().c_str());
    std::fflush(stdout);
    host.reset();
    display.reset();
    std::error_code ec;
    if (data_dir) std::filesystem::remove_all(data_dir, ec);
    return 0;
}
