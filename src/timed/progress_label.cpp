/*
 * Turns a count and a goal into the label's text: each frame the component looks up the counter
 * afresh, builds the text and assigns it only when it differs.
 */
#include "timed/progress_label.h"

#include <algorithm>

#include "host/failure.h"
#include "host/object.h"
#include "host/registry.h"

namespace timed {

std::string progress_text(const Count& count, int goal) {
    // The upper bound never drops below the lower one, as std::clamp requires: lowest 1 with goal
    // 0 clamps to 1..1 and gives "1 / 0".
    const int shown = std::clamp(count.n, count.words.lowest, std::max(goal, count.words.lowest));
    return std::string(count.words.before) + std::to_string(shown) + " / " + std::to_string(goal) +
           std::string(count.words.after);
}

}  // namespace timed

void ProgressLabel::every_frame() {
    const timed::Counted* source = counted->find_component<timed::Counted>();
    if (!source) throw host::Failure(host::FailureKind::MissingComponent, "a counting stage on " + counted->path());
    const std::string text = timed::progress_text(source->progress(), goal);
    if (label->text != text) label->text = text;
}

namespace {
const host::Registration<ProgressLabel> kProgressLabel("ProgressLabel", [](auto& c) {
    c.field("counted", &ProgressLabel::counted).field("label", &ProgressLabel::label).field("goal", &ProgressLabel::goal);
});
}  // namespace
