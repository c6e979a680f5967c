// learn/memory_model.h — how well a student still remembers an item, and when to ask it again.
//
// The model is FSRS (version 6, with its published default parameters): each item the student
// has met carries a stability S, the days until the chance of recalling it falls to 90 %, and a
// difficulty D from 1 to 10. Every answer updates both; an item is due again once its predicted
// recall drops to the target (90 % by default), which with the defaults is S days after the last
// answer. A right answer grades Good, a wrong one or a time-out Again.
//
// Days are whole calendar days, as the student lives them: two answers on one day are a same-day
// review, which moves the stability only a little. Everything here is a pure function of the
// answers, so a schedule can always be rebuilt from the history alone.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "learn/answer_record.h"

namespace learn::memory {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

Grade grade_of(Outcome outcome);

struct Parameters {
    std::array<double, 21> w;
    double target_recall = 0.9;
};
const Parameters& default_parameters();

struct State {
    double stability = 0;   // days
    double difficulty = 0;  // 1 … 10
};

// Chance of recall after `elapsed_days` for an item of stability `stability`.
double recall(double elapsed_days, double stability, const Parameters& p = default_parameters());

State first_answer(Grade grade, const Parameters& p = default_parameters());
// The state after an answer `elapsed_days` (0 on the same day) after the previous one.
State next_state(State state, int elapsed_days, Grade grade, const Parameters& p = default_parameters());
// Whole days from an answer until the item is due again (at least one).
int interval_days(State state, const Parameters& p = default_parameters());

// One answer of an item, on a calendar day (any consistent day count).
struct Review {
    int day = 0;
    Outcome outcome = Outcome::Right;
};

struct Schedule {
    State state;
    int last_day = 0;
    int due_day = 0;
    int reviews = 0;
    int lapses = 0;
};
// The schedule of an item from its answers in the order given (oldest first); none for none.
std::optional<Schedule> schedule(const std::vector<Review>& answers, const Parameters& p = default_parameters());
// The schedule after one more answer (the first when there is none yet): schedule() one step
// at a time, for a history that learns its answers as they come.
Schedule after(const std::optional<Schedule>& before, const Review& answer, const Parameters& p = default_parameters());

// The day number of a moment (seconds since 1970, UTC) in Taiwan's time zone, where the
// students live: a day turns at local midnight whatever zone the computer is set to.
int taiwan_day(std::int64_t seconds_since_epoch);

}  // namespace learn::memory
