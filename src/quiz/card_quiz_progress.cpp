/*
 * Shows a quiz's right answers against the goal, reading the count by class name through the
 * registry, so it needs no controller type.
 */
#include "quiz/card_quiz_progress.h"

#include <algorithm>

#include "host/failure.h"
#include "host/registry.h"

void CardQuizProgress::every_frame() {
    const host::StaticEntry* right = host::Registry::instance().get(controller).static_field("RightAnswer");
    if (!right) throw host::Failure(host::FailureKind::BadValue, controller + " has no RightAnswer");
    // With goal 10, a count of 12 shows as 10; std::clamp needs a goal of at least 0.
    const int n = std::clamp(static_cast<int>(right->write().as_int()), 0, goal);
    label->text = "答對 " + std::to_string(n) + " / " + std::to_string(goal);
}

namespace {
const host::Registration<CardQuizProgress> kCardQuizProgress("CardQuizProgress", [](auto& c) {
    c.field("controller", &CardQuizProgress::controller)
        .field("label", &CardQuizProgress::label)
        .field("goal", &CardQuizProgress::goal);
});
}  // namespace
