// The answer burst: answers given through the automation as fast as it takes them, watching the
// longest frame. The game starts as `jiedai --control --headless` does (the offscreen display
// module, the host, the save), loads a card stage and answers ANSWERS questions through the
// control protocol's `click` and `frame`, every third one wrongly, loading the stage again
// whenever it ends (cleared, or lost into the game-over screen and its clip). Every frame is
// drawn and presented. Each `frame` command is timed on the wall clock; the slowest few are
// printed with what came before them.
//
//   window_answer_burst [ANSWERS=200] [SCENE=S2_Stage1_1]
//
// Prints one line of JSON: the worst frame, the 99th percentile and the median (ms), and the
// slowest frames, each with the command before it and the scene it showed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/control.h"
#include "app/display_loader.h"
#include "host/display.h"
#include "host/host.h"
#include "quiz/classification_quiz.h"

namespace {

const char* category_button(const std::string& category) {
    if (category == "資產") return "Asset";
    if (category == "負債") return "Liability";
    if (category == "權益") return "Equity";
    if (category == "收入") return "Revenue";
    return "Expense";
}

struct Frame {
    double ms;
    std::string before;  // the command just before the frame
    std::string scene;   // the scene shown after it
};

}  // namespace

int main(int argc, char** argv) {
    const int answers = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string stage = argc > 2 ? argv[2] : "S2_Stage1_1";
    setenv("JIEDAI_DISPLAY_MODULE", JIEDAI_BENCH_DISPLAY_MODULE, 0);
    char data_template[] = "/tmp/jiedai-burst-XXXXXX";
    const char* data_dir = mkdtemp(data_template);
    app::Options options;
    options.resources = JIEDAI_BENCH_RESOURCES;
    options.data_dir = data_dir ? data_dir : ".";
    options.seed = 1;
    options.control = true;
    options.headless = true;  // a script plays each stage as it opens
    std::string error;
    auto display = app::load_display(true, host::DisplayOptions{}, &error);
    if (!display) {
        std::fprintf(stderr, "window_answer_burst: %s\n", error.c_str());
        return 1;
    }
    auto host = app::make_host(options, display->backend());
    app::Control control(*host, *display);
    bool quit = false;
    auto send = [&](const std::string& line) { return control.answer(line, &quit); };

    std::vector<Frame> frames;
    std::string last = "load " + stage;
    send(last);
    auto timed_frame = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        send("frame 1");
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frames.push_back({ms, last, host->scene_name()});
    };
    timed_frame();
    const std::string buttons = "Canvas/Question/AnswerBar/AnswerButton/";
    for (int n = 0; n < answers; ++n) {
        // A stage that ended shows its end screen (and clip) for a while, then starts again.
        if (host->scene_name() != stage) {
            for (int i = 0; i < 30; ++i) timed_frame();
            last = "load " + stage;
            send(last);
            timed_frame();
        }
        const std::string right = category_button(QuestionDataControllerS1L1_01::AssetAccounts);
        const std::string wrong = right == "Asset" ? "Liability" : "Asset";
        last = "click " + buttons + (n % 3 == 2 ? wrong : right);
        send(last);
        timed_frame();
        last = "frame";
        timed_frame();
    }
    std::vector<double> ms;
    for (const Frame& f : frames) ms.push_back(f.ms);
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    std::vector<Frame> slowest = frames;
    std::sort(slowest.begin(), slowest.end(), [](const Frame& a, const Frame& b) { return a.ms > b.ms; });
    slowest.resize(std::min<std::size_t>(5, slowest.size()));
    std::string worst;
    for (const Frame& f : slowest) {
        char one[256];
        std::snprintf(one, sizeof one, "%s{\"ms\":%.2f,\"after\":\"%s\",\"scene\":\"%s\"}", worst.empty() ? "" : ",", f.ms,
                      f.before.c_str(), f.scene.c_str());
        worst += one;
    }
    std::printf("{\"answers\":%d,\"frames\":%zu,\"worst_ms\":%.2f,\"p99_ms\":%.2f,\"median_ms\":%.2f,\"slowest\":[%s]}\n",
                answers, frames.size(), ms.back(), at(0.99), at(0.5), worst.c_str());
    std::fflush(stdout);
    host.reset();
    display.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.data_dir, ec);
    return 0;
}
