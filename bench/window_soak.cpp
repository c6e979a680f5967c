// The soak: a long session with the window's offscreen display, watching resident memory.
//
//   window_soak [LOADS [ANSWERS]]     (defaults 20000 and 100000)
//
// The game starts as `jiedai --control --headless` does (the offscreen display module, the
// host, the saved score), then loads the stage scenes in turn LOADS times, each with a frame
// and a drawn picture, then answers ANSWERS card questions rightly through the answer buttons,
// a frame after each and a picture every tenth, going back to a stage whenever one clears.
// Prints one line of JSON: resident memory (MB) after a warm-up, after the loads and after the
// answers, and the peak. Flat means the last two stay near the first.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/application.h"
#include "app/display_loader.h"
#include "flow/player_settings.h"
#include "host/display.h"
#include "host/host.h"
#include "host/object.h"
#include "quiz/classification_quiz.h"
#include "quiz/direction_quiz.h"

namespace {

double status_mb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::string(field).size()) / 1024.0;
    return 0;
}

// Where the resident memory is: the heap's pages in use and held free by malloc (glibc), and
// the anonymous and file-backed pages of the whole process.
std::string memory_detail() {
    double anon = 0, file = 0;
    std::ifstream in("/proc/self/smaps_rollup");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Anonymous:", 0) == 0) anon = std::atof(line.c_str() + 10) / 1024.0;
        if (line.rfind("Rss:", 0) == 0) file = std::atof(line.c_str() + 4) / 1024.0;
    }
    file -= anon;
    double used = 0, held = 0;
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    used = double(m.uordblks + m.hblkhd) / (1 << 20);
    held = double(m.fordblks) / (1 << 20);
#endif
    char out[160];
    std::snprintf(out, sizeof out, "{\"anon\":%.1f,\"file\":%.1f,\"heap_used\":%.1f,\"heap_free\":%.1f}", anon, file,
                  used, held);
    return out;
}

const char* category_button(const std::string& category) {
    if (category == "資產") return "Asset";
    if (category == "負債") return "Liability";
    if (category == "權益") return "Equity";
    if (category == "收入") return "Revenue";
    return "Expense";
}

struct Stage {
    const char* scene;
    std::string (*right_button)();
};

template <class C>
std::string classification_button() {
    return category_button(C::AssetAccounts);
}
template <class C>
std::string direction_button() {
    return (C::f_HorL == 1 ? C::HigherStatusBool : C::LowerStatusBool) ? "Left" : "Right";
}

const Stage kStages[] = {
    {"S2_Stage1_1", classification_button<QuestionDataControllerS1L1_01>},
    {"S2_Stage1_2", classification_button<QuestionDataControllerS1L2_01>},
    {"S2_Stage2_1", direction_button<QuestionDataControllerS2L1_01>},
    {"S2_Stage2_2", direction_button<QuestionDataControllerS2L2_01>},
};
const char* const kScenes[] = {"S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1", "S2_Stage2_2",
                               "S2_Stage3_1", "S2_Stage3_2", "S1_Stage1",   "S0_Menu"};

// Where resident memory last reached a new high: the step (a load, a frame, a picture) and
// the screen it was on, so that a peak far into the run can be found without sampling it all.
class PeakWatch {
public:
    void after(const char* step, const std::string& scene, long n) {
        const double high = status_mb("VmHWM:");
        if (high <= high_) return;
        high_ = high;
        char at[320];
        std::snprintf(at, sizeof at, "{\"mb\":%.1f,\"after_mb\":%.1f,\"step\":\"%s\",\"scene\":\"%s\",\"n\":%ld,\"detail_mb\":%s}",
                      high, status_mb("VmRSS:"), step, scene.c_str(), n, memory_detail().c_str());
        last_ = at;
        if (std::getenv("SOAK_PEAKS")) std::fprintf(stderr, "%s\n", at);
    }
    const std::string& last() const { return last_; }

private:
    double high_ = 0;
    std::string last_ = "{}";
};

class Session {
public:
    Session(host::Host& host, host::Display& display) : host_(host), display_(display) {}

    void load(const std::string& scene) {
        host_.load_now(scene);
        peaks_.after("load", scene, count_);
        frame(true);
    }
    void frame(bool draw) {
        host_.frame(host::Host::kHeadlessStep);
        peaks_.after("frame", host_.scene_name(), count_);
        if (draw) {
            display_.present(host_);
            peaks_.after("present", host_.scene_name(), count_);
        }
        ++count_;
    }
    const PeakWatch& peaks() const { return peaks_; }
    // False when the screen has no such button (the soak then stops and says where it was).
    bool press(const std::string& path) {
        const host::Object* button = host_.try_find(path);
        if (!button) return false;
        const host::Vec3 at = button->position();
        host_.pointer_now(host::Host::PointerPhase::Down, at.x, at.y);
        host_.pointer_now(host::Host::PointerPhase::Up, at.x, at.y);
        return true;
    }

private:
    host::Host& host_;
    host::Display& display_;
    PeakWatch peaks_;
    long count_ = 0;  // frames so far
};

}  // namespace

int main(int argc, char** argv) {
    const long loads = argc > 1 ? std::atol(argv[1]) : 20000;
    const long answers = argc > 2 ? std::atol(argv[2]) : 100000;
    setenv("JIEDAI_DISPLAY_MODULE", JIEDAI_BENCH_DISPLAY_MODULE, 0);
    char data_template[] = "/tmp/jiedai-soak-XXXXXX";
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
        std::fprintf(stderr, "window_soak: %s\n", error.c_str());
        return 1;
    }
    auto host = app::make_host(options, display->backend());
    flow::mark_first_play_offered();  // a returning player: stages open straight into play
    Session session(*host, *display);

    for (const char* scene : kScenes) session.load(scene);  // warm-up: every font size and picture once
    for (const char* scene : kScenes) session.load(scene);
    const double warm = status_mb("VmRSS:");
    const std::string warm_detail = memory_detail();

    std::vector<std::string> scenes(std::begin(kScenes), std::end(kScenes));
    if (const char* only = std::getenv("SOAK_SCENES")) scenes = {only};
    for (long n = 0; n < loads; ++n) session.load(scenes[std::size_t(n) % scenes.size()]);
    const double after_loads = status_mb("VmRSS:");
    const std::string loads_detail = memory_detail();

    std::size_t stage = 0;
    std::vector<double> answer_samples;  // resident memory after each fifth of the answers
    session.load(kStages[stage].scene);
    for (long n = 0; n < answers; ++n) {
        if (host->scene_name() != kStages[stage].scene) {
            stage = (stage + 1) % std::size(kStages);
            session.load(kStages[stage].scene);
        }
        const std::string button = "Canvas/Question/AnswerBar/AnswerButton/" + kStages[stage].right_button();
        if (!session.press(button)) {
            std::fprintf(stderr, "window_soak: after %ld answers %s shows no %s\n", n, host->scene_name().c_str(),
                         button.c_str());
            for (const auto& f : host->log().failures())
                std::fprintf(stderr, "  %s.%s: %s\n", f.class_name.c_str(), f.routine.c_str(), f.what.c_str());
            return 1;
        }
        session.frame(n % 10 == 0 && !std::getenv("SOAK_NO_DRAW"));
        if ((n + 1) % (answers / 5 > 0 ? answers / 5 : 1) == 0) answer_samples.push_back(status_mb("VmRSS:"));
    }
    std::string samples;
    for (double mb : answer_samples) {
        char one[32];
        std::snprintf(one, sizeof one, "%s%.1f", samples.empty() ? "" : ",", mb);
        samples += one;
    }
    const double after_answers = status_mb("VmRSS:");
    std::printf("{\"loads\":%ld,\"answers\":%ld,\"rss_warm_mb\":%.1f,\"rss_after_loads_mb\":%.1f,"
                "\"rss_after_answers_mb\":%.1f,\"rss_during_answers_mb\":[%s],\"rss_peak_mb\":%.1f,\"peak_at\":%s,"
                "\"failures\":%zu,"
                "\"detail_mb\":{\"warm\":%s,\"after_loads\":%s,\"after_answers\":%s}}\n",
                loads, answers, warm, after_loads, after_answers, samples.c_str(), status_mb("VmHWM:"),
                session.peaks().last().c_str(), host->log().failures().size(),
                warm_detail.c_str(), loads_detail.c_str(), memory_detail().c_str());
    if (std::getenv("SOAK_FAILURES"))
        for (const auto& f : host->log().failures()) std::fprintf(stderr, "%s.%s: %s\n", f.class_name.c_str(), f.routine.c_str(), f.what.c_str());
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.data_dir, ec);
    return 0;
}
