// A year of a student's reviews under the memory model: 600 items met 20 a day, each due item
// answered on its day, recalled with the chance the model predicts. Reports the reviews per day
// by month, which should level out rather than pile up, and how long scheduling one item takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "learn/memory_model.h"

namespace {

using learn::Outcome;
using learn::memory::Review;

// One entry per simulated day; first meetings with an item are not counted in it.
struct Year {
    std::vector<int> reviews_per_day;
};

Year simulate(unsigned seed) {
    constexpr int items = 600, new_per_day = 20, days = 365;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::vector<std::vector<Review>> answers(items);
    // -1 marks an item not met yet.
    std::vector<int> due(items, -1);
    Year year;
    for (int day = 0; day < days; ++day) {
        int reviews = 0;
        for (int i = 0; i < items; ++i) {
            // Item 45 is first met on day 2, since 45 / 20 is 2; the last twenty come on day 29,
            // and after that there are only reviews.
            const bool fresh = due[i] < 0 && i / new_per_day == day;
            if (!fresh && (due[i] < 0 || due[i] > day)) continue;
            Outcome outcome = Outcome::Wrong;
            if (!fresh) {
                // An item that is not fresh has at least one answer, which is why the result is
                // used unchecked.
                const auto s = learn::memory::schedule(answers[i]);
                const double p = learn::memory::recall(day - s->last_day, s->state.stability);
                // A recall chance of 0.9 gives a right answer about nine times in ten.
                outcome = chance(random) < p ? Outcome::Right : Outcome::Wrong;
                ++reviews;
            } else {
                // A first meeting has no history to predict from, so a fixed chance stands in.
                outcome = chance(random) < 0.6 ? Outcome::Right : Outcome::Wrong;
            }
            // Added before scheduling, so the new due day takes today's outcome into account.
            answers[i].push_back({day, outcome});
            due[i] = learn::memory::schedule(answers[i])->due_day;
        }
        year.reviews_per_day.push_back(reviews);
    }
    return year;
}

// Months are 30-day blocks counted from 0: month 11 is days 330 to 359. The block must start
// within the simulated days, or the division has no days to divide by.
double month_mean(const Year& y, int month) {
    const int from = month * 30, to = std::min<int>(from + 30, static_cast<int>(y.reviews_per_day.size()));
    double sum = 0;
    for (int d = from; d < to; ++d) sum += y.reviews_per_day[d];
    return sum / (to - from);
}

void ReviewsPerDayOverAYear(benchmark::State& state) {
    Year year;
    for (auto _ : state) year = simulate(7);
    state.counters["month1"] = month_mean(year, 0);
    state.counters["month2"] = month_mean(year, 1);
    state.counters["month4"] = month_mean(year, 3);
    state.counters["month6"] = month_mean(year, 5);
    state.counters["month12"] = month_mean(year, 11);
    state.counters["peak"] = *std::max_element(year.reviews_per_day.begin(), year.reviews_per_day.end());
}
// The seed is fixed, so further iterations would only repeat the same counters.
BENCHMARK(ReviewsPerDayOverAYear)->Unit(benchmark::kMillisecond)->Iterations(1);

void ScheduleOfAnItemWithTwentyAnswers(benchmark::State& state) {
    std::vector<Review> answers;
    // Answers fall on days 0, 3, up to 57, with every fourth one wrong from the first: five wrong,
    // fifteen right.
    for (int i = 0; i < 20; ++i) answers.push_back({i * 3, i % 4 == 0 ? Outcome::Wrong : Outcome::Right});
    for (auto _ : state) benchmark::DoNotOptimize(learn::memory::schedule(answers));
}
BENCHMARK(ScheduleOfAnItemWithTwentyAnswers);

}  // namespace

BENCHMARK_MAIN();
