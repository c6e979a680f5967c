// The game's side of the window benchmarks: the start-up path of `jiedai --scene SCENE`, in
// the same order and through the same calls as the game (the display module beside the host,
// the scene), then FRAMES more frames of update, draw and present, 1/60 s of game time each.
//
//   window_game [--data-dir DIR] SCENE FRAMES [drag PATH [WIDTHxHEIGHT [upright]]]
//
// The save lives in DIR, kept between runs as a returning player's is (without it, in a fresh
// folder removed at the end, as on the very first start).
// With `drag PATH` the pointer goes down on the object at PATH and then moves a little every
// frame, so every frame's picture changes; without it nothing moves but what the scene moves
// itself (a countdown). WIDTHxHEIGHT opens the window at that size (1280x720 by default): a
// taller one draws the canvas turned, or upright with `upright`. Prints one line of JSON like bare_sdl: the monotonic time (ns) right
// after the first present, and the process CPU time (ns) of the FRAMES frames after it. The
// window holds its presents 1/60 s apart, and that waiting costs no CPU time, so cpu_ns is the
// frames' work.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "app/application.h"
#include "flow/player_settings.h"
#include "host/host.h"
#include "host/object.h"

namespace {

long long clock_ns(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
    // The benchmark sits in bench/, away from the game's modules: run by hand, it takes the
    // build's display module unless told otherwise (window_compare names it too).
    setenv("JIEDAI_DISPLAY_MODULE", JIEDAI_BENCH_DISPLAY_MODULE, 0);
    const char* kept_dir = nullptr;
    if (argc > 2 && std::strcmp(argv[1], "--data-dir") == 0) {
        kept_dir = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 && (argc < 5 || argc > 7)) {
        std::fprintf(stderr, "usage: window_game [--data-dir DIR] SCENE FRAMES [drag PATH [WIDTHxHEIGHT [upright]]]\n");
        return 2;
    }
    int width = 0, height = 0;
    if (argc >= 6 && std::sscanf(argv[5], "%dx%d", &width, &height) != 2) {
        std::fprintf(stderr, "window_game: %s is not WIDTHxHEIGHT\n", argv[5]);
        return 2;
    }
    char data_template[] = "/tmp/jiedai-bench-XXXXXX";
    const char* data_dir = kept_dir ? nullptr : mkdtemp(data_template);
    app::Options options;
    options.resources = JIEDAI_BENCH_RESOURCES;
    options.data_dir = kept_dir ? kept_dir : data_dir ? data_dir : ".";
    options.seed = 1;
    options.control = true;  // keeps the debug log off stderr, as under automation
    options.scene = argv[1];

    std::string error;
    host::DisplayOptions window = app::display_options(options);
    if (width > 0) {
        window.width = width;
        window.height = height;
    }
    app::Started started = app::start_with_screen(options, window, &error);
    if (!started.display) {
        std::fprintf(stderr, "window_game: %s\n", error.c_str());
        return 1;
    }
    auto display = std::move(started.display);
    auto host = std::move(started.host);
    app::remember_display_font(*host, *display);
    // A returning player's save, so the stage opens straight into play; a kept save that has
    // the mark is only read, as before.
    if (!flow::first_play_offered()) flow::mark_first_play_offered();
    if (argc == 7) host->set_portrait_turn_wanted(false);
    host->load_now(options.scene);
    display->pump(*host);
    host->frame(host::Host::kHeadlessStep);
    display->present(*host);
    const long long first = clock_ns(CLOCK_MONOTONIC);

    const int frames = std::atoi(argv[2]);
    const host::Object* dragged = argc >= 5 ? host->try_find(argv[4]) : nullptr;
    if (argc >= 5 && !dragged) {
        std::fprintf(stderr, "window_game: no object %s to drag\n", argv[4]);
        return 1;
    }
    const host::Vec3 start = dragged ? dragged->position() : host::Vec3{};
    if (dragged) host->queue_pointer(host::Host::PointerPhase::Down, start.x, start.y);
    const long long cpu0 = clock_ns(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) {
        display->pump(*host);
        // Back and forth over 200 px, a pixel or more every frame.
        if (dragged) host->queue_pointer(host::Host::PointerPhase::Move, start.x + float((i * 3) % 200), start.y + 40);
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
