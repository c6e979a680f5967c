/*
 * Fills the stage selection from the saved progress when the view is created: first the figures
 * beside the stage buttons and the marker, then the captions, then the path. The path takes one
 * pass to find the cleared stages, the next step and the first clear not yet shown, and a second
 * to paint the nodes. The setting is written last, after the banner has been decided from its old
 * value.
 */
#include "learn/stage_progress.h"

#include <algorithm>

#include "host/object.h"
#include "host/registry.h"
#include "host/save.h"
#include "host/settings.h"
#include "learn/daily_goal.h"
#include "learn/review_queue.h"

namespace learn {

std::string progress_text(const StageProgress& progress, const std::string& words) {
    // A negative best_accuracy means there is no figure to show, so a cleared stage gets the star
    // alone.
    if (progress.best_accuracy < 0) return progress.cleared ? "★" : "";
    return (progress.cleared ? "★ " : "") + words + std::to_string(progress.best_accuracy) + "%";
}

}  // namespace learn

namespace {
// Which cleared path stages the selection has shown, one bit each, plus one so that a save
// that never had it (0) is told from one that has shown none.
constexpr const char* kShownKey = "path.shown";
// Runs at start-up for its side effect of registering the keys; the bool itself is not read.
[[maybe_unused]] const bool kPathIsProgress = host::SaveSchema::game().add_progress_keys("path.*");
}  // namespace

void StageProgressView::created() {
    const auto progress = learn::history().progress();
    const std::string next = learn::next_to_play();
    // The shorter of Stages and Labels sets the end; Words and Buttons may be shorter still and
    // are checked per entry.
    for (std::size_t i = 0; i < Stages.size() && i < Labels.size(); ++i) {
        const auto it = progress.find(Stages[i]);
        const std::string words = i < Words.size() ? Words[i] : "";
        Labels[i]->text = it == progress.end() ? "" : learn::progress_text(it->second, words);
        if (Stages[i] == next && i < Buttons.size()) {
            const host::Vec3 at = Buttons[i]->position();
            const host::Vec2 size = Buttons[i]->size();
            // With positions taken as centres, the marker's left edge lands 6 inside the button's.
            // A button at x 100, 200 wide, with a marker 60 wide gives 100 - 100 + 30 + 6 = 36, so
            // the marker starts at 6 and the button at 0.
            NextMarker->set_position({at.x - size.x / 2 + NextMarker->size().x / 2 + 6, at.y - size.y / 2 - 4, at.z});
            NextMarker->set_active(true);
        }
    }
    ReviewCaption->text = "今日複習 " + std::to_string(learn::waiting_count());
    if (GoalCaption.alive()) GoalCaption->text = learn::daily_goal_words(learn::todays_goal());
    show_path();
}

void StageProgressView::show_path() {
    const auto progress = learn::history().progress();
    const std::size_t count = std::min({PathStages.size(), PathNames.size(), PathNodes.size()});
    const int stored = host::setting(kShownKey);
    const bool remembered = stored > 0;
    // Takes off the extra one: a stored 1 means no stage shown, and a stored 6 gives 5, bits 0 and
    // 2, so the first and third stages.
    int shown = remembered ? stored - 1 : 0, cleared_bits = 0;
    // count stands for "none" in both, as no index reaches it.
    std::size_t next = count, fresh = count;
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = progress.find(PathStages[i]);
        const bool cleared = it != progress.end() && it->second.cleared;
        // Bits follow the order of PathStages, so reordering that list changes what a saved value
        // means. The bits plus one must fit an int, which keeps the path to 30 stages at most.
        if (cleared) cleared_bits |= 1 << i;
        if (!cleared && next == count) next = i;
        if (cleared && !(shown & (1 << i)) && fresh == count) fresh = i;
    }
    for (std::size_t i = 0; i < count; ++i) {
        host::Object& node = *PathNodes[i];
        const bool cleared = cleared_bits & (1 << i);
        // Stages can be cleared out of order from their own buttons: with the first and third
        // cleared, the second is next, the third stays open and the fourth is locked.
        const bool open = cleared || i == next;
        auto& face = node.component<host::Image>();
        auto& text = node.child_or_throw("Text").component<host::TextLabel>();
        face.colour = cleared ? ClearedColour : i == next ? NextColour : LockedColour;
        face.raycast = open;
        text.colour = open ? OpenText : LockedText;
        text.text = (cleared ? "★ " : i == next ? "▶ " : "") + PathNames[i];
    }
    // An old save's clears were never celebrated; they are taken as shown.
    if (remembered && fresh < count && Celebration.alive()) {
        std::string words = "★ 第一次過關：" + PathNames[fresh];
        if (next < count) words += "　下一步：" + PathNames[next];
        CelebrationText->text = words;
        Celebration->set_active(true);
    }
    // Marks all new clears as shown, including those the banner did not name: shown 1 with cleared
    // bits 7 stores 8. The first visit writes even with nothing cleared, storing 1, so that the
    // next clear counts as new. Old bits are kept by the OR.
    if (!remembered || (cleared_bits & ~shown) != 0) host::set_setting(kShownKey, (shown | cleared_bits) + 1);
}

namespace {
const host::Registration<StageProgressView> kStageProgressView("StageProgressView", [](auto& c) {
    c.field("Stages", &StageProgressView::Stages).field("Buttons", &StageProgressView::Buttons);
    c.field("Labels", &StageProgressView::Labels).field("NextMarker", &StageProgressView::NextMarker);
    c.field("Words", &StageProgressView::Words);
    c.field("ReviewCaption", &StageProgressView::ReviewCaption).field("GoalCaption", &StageProgressView::GoalCaption);
    c.field("PathStages", &StageProgressView::PathStages).field("PathNames", &StageProgressView::PathNames);
    c.field("PathNodes", &StageProgressView::PathNodes);
    c.field("ClearedColour", &StageProgressView::ClearedColour).field("NextColour", &StageProgressView::NextColour);
    c.field("LockedColour", &StageProgressView::LockedColour).field("OpenText", &StageProgressView::OpenText);
    c.field("LockedText", &StageProgressView::LockedText);
    c.field("Celebration", &StageProgressView::Celebration).field("CelebrationText", &StageProgressView::CelebrationText);
});
}  // namespace
