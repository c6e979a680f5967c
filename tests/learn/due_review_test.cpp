// 今日複習 on the calendar's test clock: only due items, hardest first, the day's cap, a retired
// item's return; the daily goal's streak across days; the path and its first-clear celebration.
#include <gtest/gtest.h>

#include "flow/player_settings.h"
#include "host/host.h"
#include "host/ui.h"
#include "learn/calendar.h"
#include "learn/learning.h"
#include "learn/review_queue.h"
#include "support/game_fixture.h"

namespace {

// The result of parse_moment is dereferenced unchecked, which holds for this fixed, well-formed
// date. Noon leaves twelve hours each way, so the offsets of seconds or an hour used below stay
// within the same day, and a multiple of kDay lands on another noon.
const std::int64_t kNoon = *learn::parse_moment("2027-03-10");  // a Wednesday, noon in Taiwan
constexpr std::int64_t kDay = 86400;
const char* const kCategoryButtons[] = {"Asset", "Liability", "Equity", "Revenue", "Expense"};

class DueReviewTest : public test::GameTest {
protected:
    DueReviewTest() { host().set_wall_clock(kNoon); }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    bool shown(const std::string& path) { return object(path).active_self(); }
    // An answer to card `no` of 第一關 1級 as a stage keeps it, at `at`.
    void answer(int no, learn::Outcome outcome, std::int64_t at) {
        learn::AnswerRecord a;
        a.at = at;
        a.stage = "S2_Stage1_1";
        a.kind = learn::QuestionKind::Classification;
        // Calls with the same number share this key and so build up one item's history; asked()
        // returns the same key when the card comes up.
        a.item = "Stage1_Level1#" + std::to_string(no);
        // Each card is recorded under one category whatever its own is; the tests answer by the
        // expected text of the question drawn, not by this.
        a.category = "資產";
        a.outcome = outcome;
        learn::history().record(a);
    }
    std::string asked() { return learn::review_question() ? learn::review_question()->item : ""; }
    void answer_card_right() {
        const std::string expected = learn::review_question()->expected;
        for (const char* name : kCategoryButtons)
            if (text(std::string("Canvas/CardForm/") + name + "/Text") == expected)
                return click(std::string("Canvas/CardForm/") + name);
        FAIL() << "no button says " << expected;
    }
    // Leaves the review for the stage menu, so a test has to load S5_Review again before it can
    // answer more cards.
    std::string review_caption() {
        load("S1_Stage1");
        frames(1);
        return text("Canvas/LearnProgress/Review/Text");
    }
};

TEST_F(DueReviewTest, OnlyDueItemsAreDrawnHardestFirstAndAnItemNotYetDueComesOnItsDay) {
    answer(1, learn::Outcome::Right, kNoon - 10 * kDay);  // stability about 2 days: long overdue
    answer(2, learn::Outcome::Right, kNoon - 3 * kDay);   // overdue by a day: recall still higher
    answer(3, learn::Outcome::Right, kNoon);              // due in two days
    answer(4, learn::Outcome::Wrong, kNoon - 3600);       // on the mistake list: due today
    EXPECT_EQ(review_caption(), "今日複習 3");
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 3 題");
    EXPECT_EQ(asked(), "Stage1_Level1#1") << "the lowest predicted recall first";
    answer_card_right();
    frames(1);
    EXPECT_EQ(asked(), "Stage1_Level1#2");
    answer_card_right();
    frames(1);
    EXPECT_EQ(asked(), "Stage1_Level1#4");
    answer_card_right();
    frames(1);
    EXPECT_EQ(asked(), "Stage1_Level1#4") << "one right answer leaves a mistake on the list: it comes round again";
    answer_card_right();
    frames(1);
    EXPECT_TRUE(shown("Canvas/Empty")) << "card 3 is not due yet";
    EXPECT_EQ(review_caption(), "今日複習 0");
    // The clock stands still while frames run, so two days on is exactly kNoon + 172800 seconds,
    // the moment card 3 falls due.
    EXPECT_EQ(control("now +2"), R"({"ok":true,"seconds":)" + std::to_string(kNoon + 2 * kDay + 0) +
                                     R"(,"day":"2027-03-12"})");
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 2 題") << "cards 1 and 2, answered late and right, are stable for weeks";
    EXPECT_EQ(asked(), "Stage1_Level1#4") << "the retired mistake, still weak, comes first";
    answer_card_right();
    frames(1);
    EXPECT_EQ(asked(), "Stage1_Level1#3") << "its recall has fallen to 90 % two days on";
}

TEST_F(DueReviewTest, AnItemRetiredFromTheMistakeListComesBackWhenItIsDue) {
    answer(5, learn::Outcome::Wrong, kNoon - 600);
    load("S5_Review");
    frames(1);
    answer_card_right();
    frames(1);
    answer_card_right();  // two in a row: off the mistake list
    frames(1);
    // Off the mistake list is not out of the review: the list is empty here, yet the item's own
    // schedule brings it back below.
    EXPECT_TRUE(learn::history().review_items().empty());
    EXPECT_TRUE(shown("Canvas/Empty"));
    host().set_wall_clock(kNoon + kDay);
    load("S5_Review");
    frames(1);
    EXPECT_EQ(asked(), "Stage1_Level1#5") << "a missed item is weak: it is due the next day all the same";
}

TEST_F(DueReviewTest, TheDaysCapHoldsTheRestOverAndTheSettingRaisesIt) {
    // All 35 are equally old and none was missed, so each is due and needs just one right answer;
    // the cap alone decides that 30 are shown.
    for (int no = 1; no <= 35; ++no) answer(no, learn::Outcome::Right, kNoon - 30 * kDay);
    EXPECT_EQ(review_caption(), "今日複習 30") << "the default cap";
    load("S5_Review");
    frames(1);
    EXPECT_EQ(text("Canvas/Count"), "還有 30 題");
    for (int i = 0; i < 30; ++i) {
        answer_card_right();
        frames(1);
    }
    EXPECT_TRUE(shown("Canvas/Empty"));
    EXPECT_EQ(review_caption(), "今日複習 0") << "thirty done today; five wait for tomorrow";
    flow::PlayerSettings s = flow::PlayerSettings::read();
    s.review_cap = 40;
    s.write();
    // 40 less the 30 already done leaves room for 10, and the 5 still waiting fit in it.
    EXPECT_EQ(review_caption(), "今日複習 5");
    host().set_wall_clock(kNoon + kDay);
    // Yesterday's 30 must no longer count: if they did, 30 - 30 would leave no room for the five.
    s.review_cap = 30;
    s.write();
    EXPECT_EQ(review_caption(), "今日複習 5") << "a new day, a new cap: the five carried over";
}

TEST_F(DueReviewTest, TheStreakCountsDaysThatMetTheGoalAndAMissedDayQuietlyStartsAgain) {
    // Exactly the 20 of the goal, one answer each for cards 1 to 20; the index never reaches the
    // wrap at 40. The added seconds keep the answers in order on the same day.
    for (int i = 0; i < 20; ++i) answer(1 + i % 40, learn::Outcome::Right, kNoon - kDay + i);
    // Wrong answers count towards the goal as well: it measures questions answered, not points.
    for (int i = 0; i < 25; ++i) answer(1 + i % 40, learn::Outcome::Wrong, kNoon + i);
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Goal"), "今日目標達成 ✓ 25 題　連續 2 天");
    host().set_wall_clock(kNoon + kDay);
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Goal"), "今日目標 0 / 20 題　連續 2 天") << "a day not yet played takes nothing";
    host().set_wall_clock(kNoon + 2 * kDay);
    // Five answers to one card count as five questions, and the empty day before ends the run of
    // two, so no streak is shown.
    for (int i = 0; i < 5; ++i) answer(1, learn::Outcome::Right, kNoon + 2 * kDay + i);
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S1_Stage1") << "no screen about the missed day";
    EXPECT_EQ(text("Canvas/LearnProgress/Goal"), "今日目標 5 / 20 題");
    load("S5_Records");
    frames(1);
    // The last row is this week, Sunday first: 03-09 is its Tuesday; 03-11 was missed.
    EXPECT_EQ(text("Canvas/Calendar/Day52/Text"), "✓20");
    // Day53 is Wednesday 03-10 and Day54 the missed Thursday. The tick stands only from the goal
    // of 20 up, so today's 5 appears without one.
    EXPECT_EQ(text("Canvas/Calendar/Day53/Text"), "✓25");
    EXPECT_EQ(text("Canvas/Calendar/Day54/Text"), "");
    EXPECT_EQ(text("Canvas/Calendar/Day55/Text"), "5");
    EXPECT_FALSE(shown("Canvas/Calendar/Day56")) << "Saturday has not come";
    EXPECT_EQ(text("Canvas/Calendar/Goal"), "今日目標 5 / 20 題");
}

TEST_F(DueReviewTest, TheForecastCountsTheItemsFallingDueOnEachOfTheNextSevenDays) {
    answer(1, learn::Outcome::Wrong, kNoon);                 // today
    answer(2, learn::Outcome::Right, kNoon);                 // in 2 days
    answer(3, learn::Outcome::Right, kNoon - 9 * kDay);      // long due: today
    answer(4, learn::Outcome::Right, kNoon - 9 * kDay);
    answer(4, learn::Outcome::Right, kNoon - 7 * kDay);      // stability about 11 days: in 4 days
    load("S5_Records");
    frames(1);
    // Index 0 is today: cards 1 and 3 make the 2, card 2 the 1 at index 2 and card 4 the 1 at
    // index 4. The labels count from 1, hence i + 1 below.
    const char* expected[] = {"2", "0", "1", "0", "1", "0", "0"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(text("Canvas/Mastery/DueCount" + std::to_string(i + 1)), expected[i]) << "day " << i;
    EXPECT_EQ(text("Canvas/Mastery/DueDay1"), "今天");
    EXPECT_EQ(text("Canvas/Mastery/DueDay2"), "3/11");
}

TEST_F(DueReviewTest, ThePathMarksClearsAndTheNextStepAndCelebratesAFirstClearOnce) {
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Path/Node1/Text"), "▶ 第一關 1級");
    EXPECT_FALSE(shown("Canvas/LearnProgress/Celebration"));
    // Goes straight into the history, as if the stage had been played and cleared, so the menu has
    // to find the first clear there when it loads.
    learn::history().record_play({"S2_Stage1_1", 10, 1, 0, 60, 10, true});
    load("S1_Stage1");
    frames(1);
    EXPECT_EQ(text("Canvas/LearnProgress/Path/Node1/Text"), "★ 第一關 1級");
    EXPECT_EQ(text("Canvas/LearnProgress/Path/Node2/Text"), "▶ 第一關 2級");
    EXPECT_EQ(text("Canvas/LearnProgress/Path/Node3/Text"), "第二關 1級");
    EXPECT_TRUE(component<host::Image>("Canvas/LearnProgress/Path/Node2").raycast);
    EXPECT_FALSE(component<host::Image>("Canvas/LearnProgress/Path/Node3").raycast) << "locked on the path";
    ASSERT_TRUE(shown("Canvas/LearnProgress/Celebration"));
    EXPECT_EQ(text("Canvas/LearnProgress/Celebration/Text"), "★ 第一次過關：第一關 1級　下一步：第一關 2級");
    // No press is sent in these frames, so the celebration has to go by itself; the click on a
    // stage button after it must then get through.
    frames(130);
    EXPECT_FALSE(shown("Canvas/LearnProgress/Celebration")) << "short, and it takes no press meanwhile";
    click("Canvas/Stage2_2");  // every stage stays open from its own button
    frames(1);
    EXPECT_EQ(host().scene_name(), "S2_Stage2_2");
    learn::history().record_play({"S2_Stage1_1", 10, 0, 0, 50, 10, true});
    // The restart checks that the first clear stays known beyond the running game: no celebration
    // returns, and Node2 below is still open.
    restart();
    load("S1_Stage1");
    frames(1);
    EXPECT_FALSE(shown("Canvas/LearnProgress/Celebration")) << "a second clear is no first";
    click("Canvas/LearnProgress/Path/Node2");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S2_Stage1_2");
}

TEST_F(DueReviewTest, TheControlClockIsToldSetAndMovedByDays) {
    // 08:30 in Taiwan is 00:30 UTC, eight hours earlier, and the seconds count to that moment.
    EXPECT_EQ(control("now 2027-01-04T08:30"), R"({"ok":true,"seconds":1799022600,"day":"2027-01-04"})");
    // Counts from the moment just set, not from kNoon: 3 × 86400 = 259200 seconds more.
    EXPECT_EQ(control("now +3"), R"({"ok":true,"seconds":1799281800,"day":"2027-01-07"})");
    EXPECT_EQ(control("now 1799109000"), R"({"ok":true,"seconds":1799109000,"day":"2027-01-05"})")
        << "seconds are UTC; the day is Taiwan's";
    for (const char* bad : {"now 2027-02-30", "now tomorrow", "now +x", "now 2027-1-4"})
        EXPECT_NE(control(bad).find(R"("ok":false)"), std::string::npos) << bad;
}

}  // namespace
