// The answer soak: every kind of stage answered many times, watching resident memory.
//
//   window_answer_soak [ANSWERS [SCENE...]]     (default 100000 answers on each of the stages below)
//
// The game starts as `jiedai --control --headless` does, with the offscreen display. For each
// stage it loads the scene and plays it as a restless player would: a press on a random answer
// (any button or piece of the scene that takes one), a drag of a random item to a random cell,
// a frame after each and a picture every tenth, and the stage again whenever it is left. It
// counts answers by the answer history's own daily tallies (every judged answer is recorded) and prints
// one line of JSON per stage: resident memory after the first thousand answers, at each fifth
// of the answers, and the peak. Flat means the fifths stay near the first figure.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/display_loader.h"
#include "host/display.h"
#include "host/host.h"
#include "host/object.h"
#include "host/ui.h"
#include "learn/history_store.h"
#include "learn/learning.h"

namespace {

double rss_mb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

const char* const kStages[] = {
    "S2_Stage1_1", "S2_Stage2_1", "S2_Stage3_1", "S2_Stage3_2", "S2_Stage3_3",
    "S2_Panel_Basic", "S2_Panel_Entry", "S2_Topic_1", "S2_MockExam", "S5_Review",
};

// Buttons that leave the stage, open the pause menu or the settings: a player answering does
// not press them, and the soak would spend its time on menus.
bool leaves_the_stage(const host::Object& o) {
    const std::string path = o.path();
    for (const char* word : {"Pause", "Back", "Menu", "Setting", "Exit", "Home", "Quit", "HandIn", "Confirm"})
        if (path.find(word) != std::string::npos) return true;
    return false;
}

class Player {
public:
    Player(host::Host& host, host::Display& display) : host_(host), display_(display), random_(7) {}

    void load(const std::string& scene) {
        host_.load_now(scene);
        step(true);
    }
    void step(bool draw) {
        host_.frame(host::Host::kHeadlessStep);
        if (draw) display_.present(host_);
    }
    // One press on an answer or one drag of an item; false when the scene offers neither.
    bool act() {
        std::vector<host::Object*> buttons, items, cells;
        for (host::Object* o : host_.all_objects()) {
            if (!o->active_in_hierarchy()) continue;
            if (auto* b = o->find_component<host::Button>(); b && b->interactable && !leaves_the_stage(*o)) buttons.push_back(o);
            if (o->find_component<host::DragItem>()) items.push_back(o);
            if (o->find_component<host::DropCell>()) cells.push_back(o);
        }
        if (!items.empty() && !cells.empty() && pick(2) == 0) {
            const host::Vec3 from = items[pick(items.size())]->position(), to = cells[pick(cells.size())]->position();
            host_.pointer_now(host::Host::PointerPhase::Down, from.x, from.y);
            host_.pointer_now(host::Host::PointerPhase::Move, to.x, to.y);
            host_.pointer_now(host::Host::PointerPhase::Up, to.x, to.y);
            return true;
        }
        if (buttons.empty()) return false;
        const host::Vec3 at = buttons[pick(buttons.size())]->position();
        host_.pointer_now(host::Host::PointerPhase::Down, at.x, at.y);
        host_.pointer_now(host::Host::PointerPhase::Up, at.x, at.y);
        return true;
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }
    host::Host& host_;
    host::Display& display_;
    std::mt19937 random_;
};

}  // namespace

int main(int argc, char** argv) {
    const long answers = argc > 1 ? std::atol(argv[1]) : 100000;
    std::vector<std::string> stages(std::begin(kStages), std::end(kStages));
    if (argc > 2) stages.assign(argv + 2, argv + argc);
    setenv("JIEDAI_DISPLAY_MODULE", JIEDAI_BENCH_DISPLAY_MODULE, 0);
    char data_template[] = "/tmp/jiedai-answer-soak-XXXXXX";
    const char* data_dir = mkdtemp(data_template);
    app::Options options;
    options.resources = JIEDAI_BENCH_RESOURCES;
    options.data_dir = data_dir ? data_dir : ".";
    options.seed = 1;
    options.control = true;
    std::string error;
    auto display = app::load_display(true, host::DisplayOptions{}, &error);
    if (!display) {
        std::fprintf(stderr, "window_answer_soak: %s\n", error.c_str());
        return 1;
    }
    auto host = app::make_host(options, display->backend());
    Player player(*host, *display);

    for (const std::string& stage : stages) {
        const auto answered = [] {
            long n = 0;
            for (const auto& [day, tally] : learn::history().by_day(100000)) n += tally.answers;
            return n;
        };
        const long start = answered();
        player.load(stage);
        double first = 0;
        std::vector<double> fifths;
        long steps = 0;
        const long fifth = answers / 5 > 0 ? answers / 5 : 1;
        // A stage that takes no answers at all (nothing to press) is left after a bounded time.
        while (answered() - start < answers && steps < answers * 40) {
            ++steps;
            if (host->scene_name() != stage) player.load(stage);
            if (!player.act()) player.load(stage);
            player.step(steps % 10 == 0);
            const long done = answered() - start;
            if (first == 0 && done >= 1000) first = rss_mb();
            if (done > 0 && done % fifth == 0 && fifths.size() < std::size_t(done / fifth)) fifths.push_back(rss_mb());
        }
        std::string samples;
        for (double mb : fifths) samples += (samples.empty() ? "" : ",") + std::to_string(mb).substr(0, std::to_string(mb).find('.') + 2);
        std::printf("{\"stage\":\"%s\",\"answers\":%ld,\"steps\":%ld,\"rss_after_1000_mb\":%.1f,\"rss_fifths_mb\":[%s],"
                    "\"rss_peak_mb\":%.1f,\"failures\":%zu}\n",
                    stage.c_str(), answered() - start, steps, first, samples.c_str(), rss_mb(), host->log().failures().size());
        std::fflush(stdout);
    }
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.data_dir, ec);
    return 0;
}
