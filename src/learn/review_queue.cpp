/*
 * Works out how much review is left today and which stage comes next, reading the history afresh
 * on each call. The lent counter and the current question live in function-local statics, built on
 * first use.
 */
#include "learn/review_queue.h"

#include <algorithm>

#include "flow/player_settings.h"
#include "host/clock.h"
#include "learn/calendar.h"
#include "learn/stage_order.h"

namespace learn {

namespace {
std::optional<Question>& review_slot() {
    static std::optional<Question> question;
    return question;
}
std::function<int()>& waiting_counter() {
    static std::function<int()> counter;
    return counter;
}
}  // namespace

int waiting_count() {
    // A lent counter replaces the whole calculation, so it has to apply the day's limit itself.
    if (waiting_counter()) return waiting_counter()();
    const int due = static_cast<int>(history().due_items(host::wall_seconds()).size());
    return std::min(due, todays_review_limit());
}

// Stops at zero when the cap is lowered during the day: cap 10 with 12 reviewed gives 0, not -2.
int todays_review_limit() { return std::max(0, flow::review_cap() - history().reviewed_on(today())); }

void set_waiting_counter(std::function<int()> counter) { waiting_counter() = std::move(counter); }

std::string next_to_play() {
    const auto progress = history().progress();
    std::string stage = "S2_Stage1_1";
    // Seven steps test the seven levels; with all cleared, the loop ends on the eighth stage,
    // S2_Stage1, which is returned untested.
    for (int i = 0; i < 7; ++i) {
        const auto it = progress.find(stage);
        if (it == progress.end() || !it->second.cleared) return stage;
        const std::string next = next_stage(stage);
        if (next == "S1_Stage1") return stage;
        stage = next;
    }
    return stage;
}

void set_review_question(std::optional<Question> question) { review_slot() = std::move(question); }
std::optional<Question> review_question() { return review_slot(); }

}  // namespace learn
