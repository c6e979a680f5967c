#include "learn/stage_progress.h"

#include "host/object.h"
#include "host/registry.h"
#include "learn/review_queue.h"

namespace learn {

std::string progress_text(const StageProgress& progress, const std::string& words) {
    if (progress.best_accuracy < 0) return progress.cleared ? "★" : "";
    return (progress.cleared ? "★ " : "") + words + std::to_string(progress.best_accuracy) + "%";
}

}  // namespace learn

void StageProgressView::created() {
    const auto progress = learn::history().progress();
    const std::string next = learn::next_to_play();
    for (std::size_t i = 0; i < Stages.size() && i < Labels.size(); ++i) {
        const auto it = progress.find(Stages[i]);
        const std::string words = i < Words.size() ? Words[i] : "";
        Labels[i]->text = it == progress.end() ? "" : learn::progress_text(it->second, words);
        if (Stages[i] == next && i < Buttons.size()) {
            const host::Vec3 at = Buttons[i]->position();
            const host::Vec2 size = Buttons[i]->size();
            NextMarker->set_position({at.x - size.x / 2 + NextMarker->size().x / 2 + 6, at.y - size.y / 2 - 4, at.z});
            NextMarker->set_active(true);
        }
    }
    ReviewCaption->text = "錯題重練　錯題 " + std::to_string(learn::waiting_count());
}

namespace {
const host::Registration<StageProgressView> kStageProgressView("StageProgressView", [](auto& c) {
    c.field("Stages", &StageProgressView::Stages).field("Buttons", &StageProgressView::Buttons);
    c.field("Labels", &StageProgressView::Labels).field("NextMarker", &StageProgressView::NextMarker);
    c.field("Words", &StageProgressView::Words);
    c.field("ReviewCaption", &StageProgressView::ReviewCaption);
});
}  // namespace
