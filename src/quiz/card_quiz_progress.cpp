#include "quiz/card_quiz_progress.h"

#include "host/failure.h"
#include "host/registry.h"
#include "timed/progress_label.h"

void CardQuizProgress::every_frame() {
    const host::StaticEntry* right = host::Registry::instance().get(controller).static_field("RightAnswer");
    if (!right) throw host::Failure(host::FailureKind::BadValue, controller + " has no RightAnswer");
    timed::show_progress(*label, {"答對 ", "", 0}, static_cast<int>(right->write().as_int()), goal);
}

namespace {
const host::Registration<CardQuizProgress> kCardQuizProgress("CardQuizProgress", [](auto& c) {
    c.field("controller", &CardQuizProgress::controller)
        .field("label", &CardQuizProgress::label)
        .field("goal", &CardQuizProgress::goal);
});
}  // namespace
