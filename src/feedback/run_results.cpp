/*
 * Turns the run just played into the text and blocks of the results panel. created() ends the run,
 * tallies its answers in one pass, fills the labels and stores the misses as finished lines,
 * newest first. lay_out() then places blocks from first_ on and records in shown_ how many fitted.
 * Buttons, paging and DragScroll all move the list through scroll_to(), which clamps the position
 * and lays out again. prepare_miss_lines() builds its text with the same miss_line() as the panel,
 * so that what is prepared matches what is shown.
 */
#include "feedback/run_results.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "host/input.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/scenes.h"
#include "host/settings.h"
#include "host/text_fit.h"
#include "learn/learning.h"
#include "learn/stage_order.h"

namespace learn {

std::string miss_line(const AnswerRecord& miss) {
    std::string line = miss.question + (miss.outcome == Outcome::TimedOut ? "（時間到）" : "（答" + miss.given + "）") +
                       " → 正確：" + miss.expected;
    // An entry's line stops at its right answer, because its reason is a joined list with a rule
    // for each account line.
    if (!miss.reason.empty() && miss.kind != QuestionKind::Entry) line += "。" + miss.reason;
    return line;
}

std::string last_answer_line(const AnswerRecord& a) {
    std::string line = "本關最後一題：" + a.question + "　";
    if (a.outcome == Outcome::Right) line += "✓ 答對" + (a.kind == QuestionKind::Entry ? std::string() : "，你選 " + a.given);
    else line += std::string(a.outcome == Outcome::Wrong ? "× 答錯" : "× 時間到") + "，正確是 " + a.expected;
    if (!a.reason.empty()) line += "。" + a.reason;
    return line;
}

// Misses up to handed are counted but not sent again. With handed 2 and four misses, the third and
// fourth go out and 4 is returned; if the fourth is refused, 2 is returned and the third is sent
// again next time. The count belongs to one run: carried into another, it would skip that run's
// first misses.
std::size_t prepare_miss_lines(const Run& run, std::size_t handed) {
    // The game-over screen's list; 過關's panel draws its slots in the same style.
    static const std::string kScreen = "S3_GameOver", kSlot = "Canvas/Results/Panel/Miss1/Text";
    std::size_t misses = 0;
    for (const AnswerRecord& a : run.answers) {
        if (a.outcome == Outcome::Right) continue;
        if (++misses > handed && !host::prepare_label(kScreen, kSlot, miss_line(a))) return handed;
    }
    return misses;
}

}  // namespace learn

namespace {

constexpr float kBlockGap = 6;
// Taken off each side across the block but only once down it, so 5 lies above the text and 5
// below.
constexpr float kBlockPadding = 10;

// The height of a miss's wrapped text at its label's size, in whole lines.
float text_height(const std::string& text, float width, float size) {
    // Tries one line more at a time: at size 20 the heights are 20, 48, 76 and so on. The eighth,
    // 216, is returned whether or not the text fits, which bounds the loop.
    for (int lines = 1;; ++lines) {
        const float height = size + 1.4f * size * static_cast<float>(lines - 1);
        if (lines >= 8 || host::text_fits(text, {0, 0, width, height}, size)) return height;
    }
}

// Whole-number division rounds down, so 2 of 3 gives 66%; a total of 0 gives 0% instead of
// dividing by zero.
std::string percent(int right, int total) { return std::to_string(total ? right * 100 / total : 0) + "%"; }

std::string duration(double seconds) {
    // Rounding comes before the split into minutes, so 59.6 seconds reads 1分0秒 and not 60秒.
    const int s = static_cast<int>(std::lround(seconds));
    return (s >= 60 ? std::to_string(s / 60) + "分" : "") + std::to_string(s % 60) + "秒";
}

}  // namespace

void RunResults::created() {
    // Checked before end_run(), so a run that is already over, or none at all, leaves the panel
    // untouched.
    if (learn::run().ended || learn::run().stage.empty()) return;
    const bool cleared = host::scene_name() == "S4_StageClear";
    const learn::Run& run = learn::end_run(cleared);
    stage = run.stage;
    int right = 0, wrong = 0, timeouts = 0;
    std::map<std::string, std::pair<int, int>> categories;  // right, total
    // These point into run.answers and serve only within created(); scrolling later uses the
    // copied text in miss_lines_.
    std::vector<const learn::AnswerRecord*> misses;
    for (const learn::AnswerRecord& a : run.answers) {
        // A new category starts at 0 of 0 and is counted at once, so no category shown has a total
        // of zero. The map's order by name is the order on the panel.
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
    // The coins earned are the stored score less the score at the start, shown as 0 if the stored
    // one is lower.
    Stats->text = "答對 " + std::to_string(right) + "　答錯 " + std::to_string(wrong) + "　時間到 " +
                  std::to_string(timeouts) + "　正確率 " + percent(right, total) + "　用時 " + duration(run.seconds) +
                  "　金幣 +" + std::to_string(std::max(0, host::setting("score") - run.coins_at_start));
    std::string by_category = "各類正確率：";
    for (const auto& [name, tally] : categories)
        by_category += name + " " + percent(tally.first, tally.second) + "　";
    Categories->text = categories.empty() ? "這次沒有作答紀錄" : by_category;
    // A long question and its explanation are cut short rather than run out of the line.
    Last->text = run.answers.empty() ? ""
                                     : host::cut_to_fit(learn::last_answer_line(run.answers.back()), Last->object().rect(),
                                                        Last->min_size > 0 ? Last->min_size : Last->size);
    Last->colour = !run.answers.empty() && run.answers.back().outcome == learn::Outcome::Right
                       ? host::Colour{30, 110, 65, 255}
                       : host::Colour{192, 57, 43, 255};
    MissTitle->text = misses.empty() ? "全部答對，沒有錯題！" : "錯題（" + std::to_string(misses.size()) + "）：";
    // Newest first, so the one that ended the stage leads the list.
    miss_lines_.clear();
    for (auto it = misses.rbegin(); it != misses.rend(); ++it) miss_lines_.push_back(learn::miss_line(**it));
    // Set directly and followed by lay_out(), since scroll_to(0) would return early when first_ is
    // already 0 and leave the slots unfilled.
    first_ = 0;
    lay_out();
    Panel->set_active(true);
}

// Blocks differ in height, so this need not undo PageDown: from 0 with three shown, down goes to
// 3; if two show there, up goes to 1.
void RunResults::PageUp() {
    // Back by one view of blocks (at least one).
    scroll_to(first_ - std::max(1, shown_));
}

void RunResults::scroll_to(int first) {
    // The list may scroll until its last miss stands at the top: five misses allow 0 to 4, and an
    // empty list only 0.
    const int last_start = std::max(0, static_cast<int>(miss_lines_.size()) - 1);
    first = std::clamp(first, 0, last_start);
    // A held drag calls this every frame, so an unchanged position skips the layout.
    if (first == first_) return;
    first_ = first;
    lay_out();
}

// Blocks from first_ down the area while they fit (the first always shows); the rest hide.
void RunResults::lay_out() {
    const host::Rect area = MissArea->rect();
    float y = area.y;
    shown_ = 0;
    for (std::size_t slot = 0; slot < Misses.size(); ++slot) {
        host::TextLabel& label = *Misses[slot];
        host::Object& text = label.object();
        host::Object& block = *text.parent();
        const std::size_t miss = static_cast<std::size_t>(first_) + slot;
        bool shows = miss < miss_lines_.size();
        float height = 0;
        if (shows) {
            const float inner = area.w - 2 * kBlockPadding;
            height = text_height(miss_lines_[miss], inner, label.size) + kBlockPadding;
            // In an area 200 high, blocks of 90, 70 and 60 start at 0, 96 and 172; the third would
            // end at 232, so two show.
            shows = slot == 0 || y + height <= area.y + area.h;
        }
        if (!shows) {
            // Once one does not fit, none after it shows either.
            for (std::size_t rest = slot; rest < Misses.size(); ++rest) Misses[rest]->object().parent()->set_active(false);
            break;
        }
        // Objects are placed by their centre while the area's rect starts at its top left corner,
        // hence the halves.
        const host::Vec3 centre{area.x + area.w / 2, y + height / 2, block.position().z};
        block.set_position(centre);
        block.set_size({area.w, height});
        text.set_position(centre);
        text.set_size({area.w - 2 * kBlockPadding, height - kBlockPadding});
        label.text = miss_lines_[miss];
        block.set_active(true);
        y += height + kBlockGap;
        ++shown_;
    }
    const int total = static_cast<int>(miss_lines_.size());
    // Having the last miss in view is not enough to hide the buttons: once first_ is above 0,
    // earlier misses are out of sight and need a way back.
    if (Scroll.alive()) Scroll->set_active(total > 0 && !(first_ == 0 && shown_ == total));
    if (total == 0 || (first_ == 0 && shown_ == total)) {
        MissMore->text = "";
    } else {
        // Numbers count from 1: first_ 2 with three shown of seven reads 第 3–5 題，共 7 題.
        MissMore->text = "第 " + std::to_string(first_ + 1) + "–" + std::to_string(first_ + shown_) + " 題，共 " +
                         std::to_string(total) + " 題（滾輪、拖曳或 ↑ ↓ 捲動）";
    }
}

// Travel is measured from the press and not from the last frame, so rounding never adds up and
// returning the pointer returns the list.
void DragScroll::pointer_pressed() {
    dragging_ = true;
    from_y_ = host::pointer_position().y;
    from_first_ = Results->first_miss_shown();
}

void DragScroll::every_frame() {
    if (!dragging_) return;
    // The end of a drag is noticed here, by asking whether this object is still the pressed one.
    if (host::pressed_object() != &object()) {
        dragging_ = false;
        return;
    }
    // Pulling the list up brings later misses, as on a touch screen.
    const float travelled = from_y_ - host::pointer_position().y;
    // A pointer may report a place far off the canvas: no list is longer than this many blocks.
    constexpr float kMostBlocks = 100000;
    // With Step 56, pulling up 130 pixels gives 2.3, cut to 2 blocks by the cast. The clamp comes
    // before that cast because converting a float outside int's range is undefined; a Step of 0 or
    // less moves nothing.
    const float blocks = Step > 0 ? std::clamp(travelled / Step, -kMostBlocks, kMostBlocks) : 0;
    // std::clamp lets a NaN through, so it is caught before the cast.
    Results->scroll_to(from_first_ + static_cast<int>(std::isnan(blocks) ? 0 : blocks));
}

void RunResults::PlayAgain() { host::load_scene(stage); }
void RunResults::NextStage() { host::load_scene(learn::next_stage(stage)); }
void RunResults::Review() { host::load_scene("S5_Review"); }
void RunResults::StageSelect() { host::load_scene("S1_Stage1"); }

namespace {
const host::Registration<RunResults> kRunResults("RunResults", [](auto& c) {
    c.field("Panel", &RunResults::Panel).field("Stats", &RunResults::Stats);
    c.field("Categories", &RunResults::Categories).field("Last", &RunResults::Last);
    c.field("MissTitle", &RunResults::MissTitle).field("MissArea", &RunResults::MissArea);
    c.field("Misses", &RunResults::Misses).field("MissMore", &RunResults::MissMore).field("Scroll", &RunResults::Scroll);
    c.field("stage", &RunResults::stage);
    c.routine("PlayAgain", &RunResults::PlayAgain).routine("NextStage", &RunResults::NextStage);
    c.routine("Review", &RunResults::Review).routine("StageSelect", &RunResults::StageSelect);
    c.routine("ScrollUp", &RunResults::ScrollUp).routine("ScrollDown", &RunResults::ScrollDown);
    c.routine("PageUp", &RunResults::PageUp).routine("PageDown", &RunResults::PageDown);
});
const host::Registration<DragScroll> kDragScroll("DragScroll", [](auto& c) {
    c.field("Results", &DragScroll::Results).field("Step", &DragScroll::Step);
});
}  // namespace
