// The review schedule's memory model, against values worked out by hand from its formulas.
#include <gtest/gtest.h>

#include "learn/memory_model.h"

namespace {

using learn::Outcome;
using learn::memory::Review;

// Histories of answers go through the schedule, and the resulting stability, difficulty and due
// day are compared with values worked out beforehand. A review is a day number and an outcome,
// with days counted from the first answer. Separate tests check the recall curve, the growth of
// the gaps when each due day is fed back as the next answer, and the turn of the day in Taiwan
// time.
struct Case {
    const char* what;
    std::vector<Review> answers;
    double stability, difficulty;
    int due_day;
};

TEST(MemoryModel, StatesAndIntervalsAfterGivenAnswers) {
    const Outcome R = Outcome::Right, W = Outcome::Wrong, T = Outcome::TimedOut;
    // The due day is the last answer's day plus the stability rounded to whole days, but at least
    // one. Right on days 0 and 2 gives 10.9643, so 2 + 11 = 13; one miss gives 0.212, which would
    // round to 0 and becomes 1.
    const std::vector<Case> cases = {
        {"one right answer", {{0, R}}, 2.3065, 2.1181, 2},
        {"one miss", {{0, W}}, 0.212, 6.4133, 1},
        {"a time-out counts as a miss", {{0, T}}, 0.212, 6.4133, 1},
        {"right, then right when due", {{0, R}, {2, R}}, 10.9643, 2.1170, 13},
        {"always right when due", {{0, R}, {2, R}, {13, R}, {59, R}, {222, R}}, 496.572, 2.1136, 719},
        {"right, then a miss two days on", {{0, R}, {2, W}}, 0.6076, 7.4003, 3},
        {"right twice on one day: no gain", {{0, R}, {0, R}}, 2.3065, 2.1170, 2},
        {"right, then a miss on the same day", {{0, R}, {0, W}}, 0.7751, 7.4003, 1},
    };
    for (const Case& c : cases) {
        const auto s = learn::memory::schedule(c.answers);
        ASSERT_TRUE(s) << c.what;
        EXPECT_NEAR(s->state.stability, c.stability, 5e-4) << c.what;
        EXPECT_NEAR(s->state.difficulty, c.difficulty, 5e-4) << c.what;
        EXPECT_EQ(s->due_day, c.due_day) << c.what;
    }
    // With no answers there is no state to give, so the result is empty and callers must test it
    // before use.
    EXPECT_FALSE(learn::memory::schedule({}));
}

TEST(MemoryModel, RecallIsNinetyPercentAfterOneStabilityAndIntervalsGrowAsPublished) {
    EXPECT_NEAR(learn::memory::recall(5, 5), 0.9, 1e-9);
    // Two days is a little short of one stability of 2.3065 days, so recall is still slightly
    // above 0.9.
    EXPECT_NEAR(learn::memory::recall(2, 2.3065), 0.90949, 1e-5);
    EXPECT_NEAR(learn::memory::recall(0, 3), 1.0, 1e-12);
    // An item always answered right on its due day comes back after about 2, 11, 46, 163, 497 days.
    std::vector<Review> answers{{0, Outcome::Right}};
    std::vector<int> gaps;
    for (int i = 0; i < 5; ++i) {
        const auto s = learn::memory::schedule(answers);
        // The gap runs from the last answer, not from day 0. The due days are 2, 13, 59, 222 and
        // 719, so the last gap is 719 - 222 = 497.
        gaps.push_back(s->due_day - s->last_day);
        answers.push_back({s->due_day, Outcome::Right});
    }
    EXPECT_EQ(gaps, (std::vector<int>{2, 11, 46, 163, 497}));
}

TEST(MemoryModel, DaysTurnAtTaiwanMidnight) {
    const std::int64_t midnight_taipei = 1767196800;  // 2026-01-01 00:00 +08:00
    EXPECT_EQ(learn::memory::taiwan_day(midnight_taipei) - learn::memory::taiwan_day(midnight_taipei - 1), 1);
    EXPECT_EQ(learn::memory::taiwan_day(midnight_taipei + 86399), learn::memory::taiwan_day(midnight_taipei));
    // One second before local midnight of day 0 must be day -1. Division that cuts toward zero
    // would give 0 and make that day two days long.
    EXPECT_EQ(learn::memory::taiwan_day(-8 * 3600 - 1), -1);
}

}  // namespace
