// The answer soak: every kind of stage answered many times, watching resident memory.
//
//   window_answer_soak [ANSWERS [SCENE...]]     (default 100000 answers on each of the stages below)
//
// The game starts as `jiedai --control --headless` does, with the offscreen display. For each
// stage it loads the scene and plays it. The card, panel and topic stages and the review are
// played as a restless player would: a press on a random answer (any button or piece of the
// scene that takes one), a drag of a random item to a random cell. The stages a random press
// seldom completes are played as an automation client plays them, a line at a time through the
// game's own control protocol (docs/automation.md): the two entry stages place each line's chip
// on its side (the side read from the controller's rows; one line in ten on the other side) and
// go on to the next entry; 自己做分錄 places two chips from the palette and hands the entry in;
// 模擬考 chooses a random answer for each of the eighty questions and hands the paper in. A
// frame follows each step and a picture every tenth; the stage is loaded again whenever it is
// left. Answers are counted by the answer history's own daily tallies (every judged answer is
// recorded). One line of JSON per stage: resident memory after the first thousand answers, at
// each tenth of the answers, the largest of those, and the process's peak so far (VmHWM).
// Flat means the tenths stay near the first figure.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/control.h"
#include "app/display_loader.h"
#include "host/display.h"
#include "host/host.h"
#include "host/object.h"
#include "host/ui.h"
#include "host/value.h"
#include "learn/history_store.h"
#include "learn/learning.h"

namespace {

double status_mb(const char* field) {
    std::ifstream in("/proc/self/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, length, field) == 0) return std::atof(line.c_str() + length) / 1024.0;
    return 0;
}
double rss_mb() { return status_mb("VmRSS:"); }
double peak_mb() { return status_mb("VmHWM:"); }

const char* const kStages[] = {
    "S2_Stage1_1", "S2_Stage2_1", "S2_Stage3_1", "S2_Stage3_2", "S2_Stage3_3",
    "S2_Panel_Basic", "S2_Panel_Entry", "S2_Topic_1", "S2_MockExam", "S5_Review",
};

// Buttons that leave the stage (the empty review offers the next stage), open the pause menu, the
// settings or the formula sheets: a player answering does not press them, and the soak would
// spend its time on menus.
bool leaves_the_stage(const host::Object& o) {
    const std::string path = o.path();
    for (const char* word : {"Pause", "Back", "Menu", "Setting", "Sheets", "Exit", "Home", "Quit", "HandIn", "Confirm", "Empty/"})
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

// The stages played through the control protocol, a command line at a time.
class ScriptedPlayer {
public:
    ScriptedPlayer(host::Host& host, host::Display& display) : control_(host, display), random_(11) {}

    static bool plays(const std::string& stage) {
        return stage == "S2_Stage3_1" || stage == "S2_Stage3_2" || stage == "S2_Stage3_3" || stage == "S2_MockExam";
    }
    // One entry or one paper of the stage.
    void act(const std::string& stage) {
        if (stage == "S2_Stage3_1") entry(stage, 2, "QuestionDataController", "Project_001Data");
        else if (stage == "S2_Stage3_2") entry(stage, 4, "QuestionDataController_002_01", "Stage3_Level2Data");
        else if (stage == "S2_Stage3_3") composed_entry();
        else if (stage == "S2_MockExam") paper();
    }

private:
    host::Value ask(const std::string& line) {
        bool quit = false;
        return host::Value::parse_json(control_.answer(line, &quit));
    }
    void run(const std::string& line) {
        ask(line);
        ask("frame 1");
    }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    struct Line {
        std::string account, side;
    };
    // The stage's rows by number, as its controller holds them; read once a stage.
    const std::map<long, std::vector<Line>>& rows(const std::string& stage, int lines, const std::string& controller,
                                                  const std::string& list_field) {
        auto& table = rows_[stage];
        if (!table.empty()) return table;
        const host::Value reply = ask("field Canvas/Entry " + controller + " " + list_field);
        if (const host::Value* list = reply.find("value"); list && list->is_array())
            for (const host::Value& row : list->as_array()) {
                std::vector<Line> entry;
                for (int n = 1; n <= lines; ++n) {
                    const std::string k = "_0" + std::to_string(n);
                    entry.push_back({row.find("item" + k)->as_string(), row.find("status" + k)->as_string()});
                }
                table[row.find("no")->as_int()] = entry;
            }
        return table;
    }
    void entry(const std::string& stage, int lines, const std::string& controller, const std::string& list_field) {
        const auto& table = rows(stage, lines, controller, list_field);
        const host::Value number = ask("static " + controller + " f_QuestionNumber");
        const host::Value* no = number.find("value");
        const auto row = no && no->is_number() ? table.find(no->as_int()) : table.end();
        if (row == table.end()) {
            ask("frame 1");
            return;
        }
        for (int n = 1; n <= lines; ++n) {
            const Line& line = row->second[static_cast<std::size_t>(n - 1)];
            if (line.account == "無") continue;
            const std::string field = "Canvas/Lines/AnswerField_0" + std::to_string(n);
            const std::string home = lines == 4 && n == 4 ? "Canvas/Lines/Parent_Cell04" : field + "/Parent_Cell0" + std::to_string(n);
            const std::string side = pick(10) == 0 ? (line.side == "J" ? "D" : "J") : line.side;
            ask("drag \"" + home + "/Children_Money0" + std::to_string(n) + "\" \"" + field + "/" + side + "_Cell0" +
                std::to_string(n) + "\"");
        }
        ask("frame 1");
        run("click Canvas/NextQuestion/Panel/NextButton");
    }
    void composed_entry() {
        const std::size_t debit = pick(6), credit = (debit + 1 + pick(5)) % 6;
        ask("click Canvas/Palette/Home" + std::to_string(debit) + "/Chip" + std::to_string(debit));
        ask("click Canvas/Debit/Cell0");
        ask("click Canvas/Palette/Home" + std::to_string(credit) + "/Chip" + std::to_string(credit));
        ask("click Canvas/Credit/Cell0");
        run("click Canvas/Submit");
        run("click Canvas/Unbalanced/Panel/Submit");  // an entry left without amounts is handed in as it is
        run("click Canvas/Result/Panel/Next");
    }
    // A new paper, answered and handed in.
    void paper() {
        ask("load S2_MockExam");
        ask("frame 1");
        for (int question = 0; question < 80; ++question) {
            ask("click Canvas/Question/Choices/Choice" + std::to_string(pick(4)));
            run("click Canvas/Question/Next");
        }
        run("click Canvas/HandIn");
        run("click Canvas/Confirm/Panel/Confirm");
    }

    app::Control control_;
    std::mt19937 random_;
    std::map<std::string, std::map<long, std::vector<Line>>> rows_;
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
    options.headless = true;  // a script's run: each stage opens straight into play
    std::string error;
    auto display = app::load_display(true, host::DisplayOptions{}, &error);
    if (!display) {
        std::fprintf(stderr, "window_answer_soak: %s\n", error.c_str());
        return 1;
    }
    auto host = app::make_host(options, display->backend());
    Player player(*host, *display);
    ScriptedPlayer scripted(*host, *display);

    for (const std::string& stage : stages) {
        const auto answered = [] {
            long n = 0;
            for (const auto& [day, tally] : learn::history().by_day(100000)) n += tally.answers;
            return n;
        };
        const long start = answered();
        player.load(stage);
        double first = 0;
        std::vector<double> tenths;
        long steps = 0, refills = 0;
        const long tenth = answers / 10 > 0 ? answers / 10 : 1;
        // A stage that takes no answers at all (nothing to press) is left after a bounded time.
        while (answered() - start - refills < answers && steps < answers * 40) {
            ++steps;
            if (host->scene_name() != stage) player.load(stage);
            if (ScriptedPlayer::plays(stage)) {
                scripted.act(stage);
            } else if (!player.act()) {
                // The review asks only what was missed, and a miss answered right twice is gone:
                // a paper answered at random gives it misses again (its answers are not counted).
                if (stage == "S5_Review") {
                    const long before = answered();
                    scripted.act("S2_MockExam");
                    refills += answered() - before;
                }
                player.load(stage);
            }
            player.step(steps % 10 == 0);
            const long done = answered() - start - refills;
            if (first == 0 && done >= std::min(1000L, answers)) first = rss_mb();
            while (tenths.size() < 10 && done >= tenth * static_cast<long>(tenths.size() + 1)) tenths.push_back(rss_mb());
        }
        std::string samples;
        char figure[32];
        double largest = first;
        for (double mb : tenths) {
            std::snprintf(figure, sizeof figure, "%.1f", mb);
            samples += (samples.empty() ? "" : ",") + std::string(figure);
            largest = std::max(largest, mb);
        }
        std::printf("{\"stage\":\"%s\",\"answers\":%ld,\"steps\":%ld,\"rss_after_1000_mb\":%.1f,\"rss_tenths_mb\":[%s],"
                    "\"rss_largest_mb\":%.1f,\"peak_so_far_mb\":%.1f,\"refill_answers\":%ld,\"failures\":%zu}\n",
                    stage.c_str(), answered() - start - refills, steps, first, samples.c_str(), largest, peak_mb(),
                    refills, host->log().failures().size());
        std::fflush(stdout);
    }
    host.reset();
    std::error_code ec;
    std::filesystem::remove_all(options.data_dir, ec);
    return 0;
}
