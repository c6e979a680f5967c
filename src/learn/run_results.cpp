/*
 * Fills the results panel when it is created and moves on to the scene the player picks. Creation
 * closes the current run, which also stores its play, then counts the run's answers by outcome and
 * category and lists the misses. The stage name is copied out of the run so that the buttons can
 * still use it later.
 */
#include "learn/run_results.h"

#include <cmath>
#include <map>

#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/services.h"
#include "learn/learning.h"

namespace learn {

std::string next_stage(const std::string& stage) {
    static const std::vector<std::string> order = {"S2_Stage1_1", "S2_Stage1_2", "S2_Stage2_1", "S2_Stage2_2",
                                                   "S2_Stage3_1", "S2_Stage3_2", "S2_Stage3_3", "S2_Stage1"};
    // Stopping one short keeps i + 1 in range; the last stage and any unknown name fall through to
    // the stage selection.
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        if (order[i] == stage) return order[i + 1];
    return "S1_Stage1";
}

std::string miss_line(const AnswerRecord& miss) {
    std::string line = miss.question + (miss.outcome == Outcome::TimedOut ? "（時間到）" : "（答" + miss.given + "）") +
                       " → 正確：" + miss.expected;
    // An entry's miss line leaves the reason out; other kinds add it when there is one.
    if (!miss.reason.empty() && miss.kind != QuestionKind::Entry) line += "。" + miss.reason;
    return line;
}

}  // namespace learn

namespace {

// A total of 0 gives 0% instead of a division by zero.
std::string percent(int right, int total) { return std::to_string(total ? right * 100 / total : 0) + "%"; }

std::string duration(double seconds) {
    // Rounds before splitting, so 59.6 becomes 60 and reads 1分0秒, never 60秒.
    const int s = static_cast<int>(std::lround(seconds));
    return (s >= 60 ? std::to_string(s / 60) + "分" : "") + std::to_string(s % 60) + "秒";
}

}  // namespace

void RunResults::created() {
    // Must come before end_run(), which returns the run in either case. With no run open, the
    // panel and its texts stay as they are.
    if (learn::run().ended || learn::run().stage.empty()) return;
    const bool cleared = host::scene_name() == "S4_StageClear";
    // A reference to the shared run, and misses below points into its answers, so no new run may
    // begin until the texts are built.
    const learn::Run& run = learn::end_run(cleared);
    stage = run.stage;
    int right = 0, wrong = 0, timeouts = 0;
    std::map<std::string, std::pair<int, int>> categories;  // right, total
    std::vector<const learn::AnswerRecord*> misses;
    for (const learn::AnswerRecord& a : run.answers) {
        // The first answer of a category creates its pair at 0 and 0, so a category appears here
        // once it has an answer.
        auto& [cat_right, cat_total] = categories[a.category];
        ++cat_total;
        if (a.outcome == learn::Outcome::Right) {
            ++right;
            ++cat_right;
        } else {
            (a.outcome == learn::Outcome::Wrong ? wrong : timeouts) += 1;
            misses.push_back(&a);
        }
    }
    const int total = right + wrong + timeouts;
    Title->text = cleared ? "過關！本關成績" : "遊戲結束：本關成績";
    // The coins shown are the score setting now less its value at the start of the run, and a loss
    // shows as +0.
    Stats->text = "答對 " + std::to_string(right) + "　答錯 " + std::to_string(wrong) + "　時間到 " +
                  std::to_string(timeouts) + "　正確率 " + percent(right, total) + "　用時 " + duration(run.seconds) +
                  "　金幣 +" + std::to_string(std::max(0, host::setting("score") - run.coins_at_start));
    std::string by_category = "各類正確率：";
    for (const auto& [name, tally] : categories)
        by_category += name + " " + percent(tally.first, tally.second) + "　";
    Categories->text = categories.empty() ? "這次沒有作答紀錄" : by_category;
    MissTitle->text = misses.empty() ? "全部答對，沒有錯題！" : "錯題（" + std::to_string(misses.size()) + "）：";
    // The last misses, newest first, so the one that ended the stage is always on show.
    std::size_t shown = 0;
    // shown carries on into the next loop, which empties the labels left over. With 7 misses and 5
    // labels, the newest 5 are listed and MissMore counts the other 2.
    for (auto it = misses.rbegin(); it != misses.rend() && shown < Misses.size(); ++it)
        Misses[shown++]->text = learn::miss_line(**it);
    for (; shown < Misses.size(); ++shown) Misses[shown]->text.clear();
    MissMore->text = misses.size() > Misses.size()
                         ? "……另有 " + std::to_string(misses.size() - Misses.size()) + " 題，都在「錯題重練」等你"
                         : "";
    // Shown last, once its texts are in place.
    Panel->set_active(true);
}

void RunResults::PlayAgain() { host::load_scene(stage); }
// After the last stage this leads to the stage selection, because next_stage() falls back to it.
void RunResults::NextStage() { host::load_scene(learn::next_stage(stage)); }
void RunResults::Review() { host::load_scene("S5_Review"); }
void RunResults::StageSelect() { host::load_scene("S1_Stage1"); }

namespace {
const host::Registration<RunResults> kRunResults("RunResults", [](auto& c) {
    c.field("Panel", &RunResults::Panel).field("Title", &RunResults::Title).field("Stats", &RunResults::Stats);
    c.field("Categories", &RunResults::Categories).field("MissTitle", &RunResults::MissTitle);
    c.field("Misses", &RunResults::Misses).field("MissMore", &RunResults::MissMore);
    c.field("stage", &RunResults::stage);
    c.routine("PlayAgain", &RunResults::PlayAgain).routine("NextStage", &RunResults::NextStage);
    c.routine("Review", &RunResults::Review).routine("StageSelect", &RunResults::StageSelect);
});
}  // namespace
