// The video scenes' costs: decoding and showing a 512 x 512 frame (budget 4 ms), the image
// mode's copy of the render texture each frame (budget 1 ms), and resident memory over 10,000
// frames of image mode, which must stay flat (no texture or sprite kept per frame).
//
// The clip is the game-over clip (512 x 512, 30 fps). "Showing" is a whole frame of the game:
// the player and StreamVideo step, then the offscreen SDL display draws the canvas. The decoder
// works on threads of its own, so the CPU column of the decoding benchmarks is the whole
// process's CPU time, not the main thread's.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/sdl/display_sdl.h"
#include "flow/video_scenes.h"
#include "headless_run.h"
#include "host/sdl/video_ffmpeg.h"
#include "host/ui.h"
#include "host/video.h"

namespace {

constexpr double kVideoFrame = 1.0 / 30;

long resident_bytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The headless run on the real video decoder, drawn by the offscreen screen when it has one.
// The run is the last member, so its host goes before the screen and the decoder it draws with.
struct VideoRun {
    std::string error;
    std::unique_ptr<host::Display> display;
    std::unique_ptr<host::VideoDecoder> ffmpeg = host::sdl::make_ffmpeg_video_decoder();
    bench::HeadlessRun headless;

    explicit VideoRun(bool with_display)
        : display(with_display ? host::sdl::open_offscreen(host::DisplayOptions{}, &error) : nullptr),
          headless([this](host::Backend& backend) {
              if (display) backend = display->backend();
              backend.video = ffmpeg.get();
          }) {}

    // A 512 x 512 screen in the middle of the canvas playing the game-over clip in a loop.
    void add_screen(StreamVideo::UIMode mode, bool playing) {
        host::Object& screen = headless.host().create_object("Screen");
        screen.set_active(false);
        screen.set_position({640, 360, 0});
        screen.set_size({512, 512});
        screen.add_component<host::Image>();
        screen.add_component<host::RawImage>();
        auto& player = screen.add_component<host::VideoPlayer>();
        player.clip = "video/gameover";
        player.loop = true;
        player.play_on_start = playing;
        screen.add_component<StreamVideo>().UI = mode;
        screen.set_active(true);
    }
    void step(double dt) {
        headless.host().frame(dt);
        if (display) display->present(headless.host());
    }
};

void DecodeAndShow512Frame(benchmark::State& state) {
    VideoRun run(true);
    if (!run.display) return state.SkipWithError(("no offscreen display: " + run.error).c_str());
    run.add_screen(StreamVideo::UIMode::RawImage, true);
    run.step(kVideoFrame);
    for (auto _ : state) run.step(kVideoFrame);
}
BENCHMARK(DecodeAndShow512Frame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void Decode512Frame(benchmark::State& state) {
    VideoRun run(false);
    auto stream = run.ffmpeg->open((std::filesystem::path(JIEDAI_BENCH_RESOURCES) / "video/gameover.mp4").string());
    host::Texture out;
    double t = 0;
    for (auto _ : state) {
        t = t + kVideoFrame < stream->duration() ? t + kVideoFrame : 0;
        benchmark::DoNotOptimize(stream->frame_at(t, out));
    }
}
BENCHMARK(Decode512Frame)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The player stays paused, so a measured frame is StreamVideo's copy and little else.
void ImageModeCopy(benchmark::State& state) {
    VideoRun run(false);
    run.add_screen(StreamVideo::UIMode::Image, false);
    run.step(host::Host::kHeadlessStep);
    for (auto _ : state) run.step(host::Host::kHeadlessStep);
}
BENCHMARK(ImageModeCopy)->Unit(benchmark::kMicrosecond);

void ImageModeMemoryOver10000Frames(benchmark::State& state) {
    VideoRun run(true);
    if (!run.display) return state.SkipWithError(("no offscreen display: " + run.error).c_str());
    run.add_screen(StreamVideo::UIMode::Image, true);
    for (int i = 0; i < 300; ++i) run.step(kVideoFrame);  // caches and the decoder settle
    const long before = resident_bytes();
    for (auto _ : state)
        for (int i = 0; i < 10000; ++i) run.step(kVideoFrame);
    state.counters["rss_before_MB"] = static_cast<double>(before) / (1 << 20);
    state.counters["rss_growth_kB"] = static_cast<double>(resident_bytes() - before) / 1024;
}
BENCHMARK(ImageModeMemoryOver10000Frames)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
