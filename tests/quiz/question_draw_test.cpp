// The question draw shared by the table-driven controllers.
#include <gtest/gtest.h>

#include "quiz/question_draw.h"
#include "support/game_fixture.h"

namespace {

// Runs the draw on three plain ints. state() binds them by reference, so each call changes the
// fixture's fields and the tests read the results there.
class QuestionDraw : public test::GameTest {
protected:
    int count = 0, previous = 0, current = 0;
    quiz::DrawState state() { return {count, previous, current}; }
};

TEST_F(QuestionDraw, TheFirstDrawIsPlainAndLaterDrawsNeverRepeatThePreviousNumber) {
    quiz::first_draw(state(), 5);
    EXPECT_EQ(previous, current);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(log_lines().empty());
    for (int i = 1; i <= 200; ++i) {
        const int before = current;
        // previous already equals current after every draw, so it is the number the next one must
        // avoid.
        quiz::next_draw(state(), 5);
        EXPECT_NE(current, before);
        EXPECT_GE(current, 1);
        EXPECT_LE(current, 5);
        EXPECT_EQ(previous, current);
        EXPECT_EQ(count, i);
    }
    EXPECT_EQ(log_lines().back(), "第200個不重複的隨機數：" + std::to_string(current));
}

TEST_F(QuestionDraw, ABoundBelowTwoGivesOneRatherThanDrawingForever) {
    // With bound 1 the only number is the previous one, and with bound 0 there is none, so waiting
    // for a different number would never end.
    for (int bound : {1, 0}) {
        previous = current = 1;
        quiz::next_draw(state(), bound);
        EXPECT_EQ(current, 1) << bound;
    }
    EXPECT_EQ(count, 2);
}

}  // namespace
