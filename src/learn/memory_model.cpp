/*
 * Models memory of an item as a stability in days and a difficulty from 1 to 10, and derives the
 * day it is next due. after() is the single step: a first answer seeds the state from the weights,
 * later ones go through next_state(), and interval_days() turns the new stability into a wait.
 * schedule() folds that step over a list, so its answers must come oldest first.
 */
#include "learn/memory_model.h"

#include <algorithm>
#include <cmath>

namespace learn::memory {

namespace {

double clamp_difficulty(double d) { return std::clamp(d, 1.0, 10.0); }

double decay(const Parameters& p) { return -p.w[20]; }
// Scales the curve so that recall() is exactly 0.9 when the elapsed days equal the stability.
double factor(const Parameters& p) { return std::pow(0.9, 1.0 / decay(p)) - 1.0; }

double initial_difficulty(Grade grade, const Parameters& p) {
    const double g = static_cast<int>(grade);
    return clamp_difficulty(p.w[4] - std::exp(p.w[5] * (g - 1.0)) + 1.0);
}

// Moves towards the difficulty of an easy first answer, damped as it nears 10.
double next_difficulty(double d, Grade grade, const Parameters& p) {
    const double g = static_cast<int>(grade);
    // Grade 3 changes nothing and lower grades raise the difficulty. With the default weights
    // grade 1 gives about +6.04, which the next line halves at a difficulty of 5.5.
    const double change = -p.w[6] * (g - 3.0);
    const double damped = d + change * (10.0 - d) / 9.0;
    return clamp_difficulty(p.w[7] * initial_difficulty(Grade::Easy, p) + (1.0 - p.w[7]) * damped);
}

double stability_after_recall(State s, double r, Grade grade, const Parameters& p) {
    const double hard = grade == Grade::Hard ? p.w[15] : 1.0;
    const double easy = grade == Grade::Easy ? p.w[16] : 1.0;
    return s.stability * (1.0 + std::exp(p.w[8]) * (11.0 - s.difficulty) * std::pow(s.stability, -p.w[9]) *
                                    (std::exp(p.w[10] * (1.0 - r)) - 1.0) * hard * easy);
}

double stability_after_lapse(State s, double r, const Parameters& p) {
    const double fresh = p.w[11] * std::pow(s.difficulty, -p.w[12]) *
                         (std::pow(s.stability + 1.0, p.w[13]) - 1.0) * std::exp(p.w[14] * (1.0 - r));
    // The cap keeps a miss from ever raising the stability.
    return std::min(fresh, s.stability);
}

// A second answer on the same day: a right one never lowers the stability.
double stability_same_day(State s, Grade grade, const Parameters& p) {
    const double g = static_cast<int>(grade);
    const double next = s.stability * std::exp(p.w[17] * (g - 3.0 + p.w[18])) * std::pow(s.stability, -p.w[19]);
    return grade >= Grade::Good ? std::max(next, s.stability) : next;
}

}  // namespace

// A time-out counts as Again, just like a wrong answer. A blank would too, which is why remember()
// returns before scheduling one.
Grade grade_of(Outcome outcome) { return outcome == Outcome::Right ? Grade::Good : Grade::Again; }

const Parameters& default_parameters() {
    static const Parameters p{{0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
                               1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542},
                              0.9};
    return p;
}

double recall(double elapsed_days, double stability, const Parameters& p) {
    return std::pow(1.0 + factor(p) * elapsed_days / stability, decay(p));
}

State first_answer(Grade grade, const Parameters& p) {
    // Grades count from 1, so the first four weights are the starting stabilities: grade 3 takes
    // w[2], 2.3065 days by default.
    return {p.w[static_cast<int>(grade) - 1], initial_difficulty(grade, p)};
}

State next_state(State state, int elapsed_days, Grade grade, const Parameters& p) {
    State next;
    // Also catches an answer dated before the previous one, so recall() is not given negative
    // days.
    if (elapsed_days <= 0) {
        next.stability = stability_same_day(state, grade, p);
    } else {
        const double r = recall(elapsed_days, state.stability, p);
        next.stability = grade == Grade::Again ? stability_after_lapse(state, r, p)
                                               : stability_after_recall(state, r, grade, p);
    }
    next.difficulty = next_difficulty(state.difficulty, grade, p);
    return next;
}

int interval_days(State state, const Parameters& p) {
    // Solves recall() for the time at which it falls to the target. At a target of 0.9 this is the
    // stability itself, so 2.3065 rounds to 2 days; the minimum of 1 keeps the due day after the
    // answer's day.
    const double days = state.stability / factor(p) * (std::pow(p.target_recall, 1.0 / decay(p)) - 1.0);
    return std::max(1, static_cast<int>(std::lround(days)));
}

Schedule after(const std::optional<Schedule>& before, const Review& answer, const Parameters& p) {
    Schedule s = before.value_or(Schedule{});
    const Grade grade = grade_of(answer.outcome);
    // Needs reviews and last_day as they stood before this answer, so both are updated further
    // down.
    s.state = s.reviews == 0 ? first_answer(grade, p) : next_state(s.state, answer.day - s.last_day, grade, p);
    // A miss on the very first answer is no lapse, as nothing had been learned yet.
    if (grade == Grade::Again && s.reviews > 0) ++s.lapses;
    s.last_day = answer.day;
    ++s.reviews;
    s.due_day = s.last_day + interval_days(s.state, p);
    return s;
}

std::optional<Schedule> schedule(const std::vector<Review>& answers, const Parameters& p) {
    std::optional<Schedule> s;
    for (const Review& a : answers) s = after(s, a, p);
    return s;
}

int taiwan_day(std::int64_t seconds_since_epoch) {
    constexpr std::int64_t offset = 8 * 3600;  // Taiwan keeps no daylight saving
    const std::int64_t local = seconds_since_epoch + offset;
    // Rounds down for negative times as well: -1 gives day -1, where plain division would give 0
    // and merge two days.
    return static_cast<int>(local >= 0 ? local / 86400 : (local - 86399) / 86400);
}

}  // namespace learn::memory
