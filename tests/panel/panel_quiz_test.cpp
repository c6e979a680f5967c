// The panel quizzes' countdown, time-out, panels and stage end, played in their real scenes.
#include <gtest/gtest.h>

#include "flow/counters.h"
#include "flow/health.h"
#include "host/host.h"
#include "host/ui.h"
#include "panel/panel_fixture.h"
#include "timed/panel_quiz.h"

namespace test {
namespace {

// One row of the countdown table. N is one past the highest RanNum the class may draw, so 71
// allows 1 to 70. A ticks_to_timeout of 11 belongs to a countdown that starts at 11 and shows 10
// after its first tick; 10 belongs to one that starts at 10 and shows 9.
struct Countdown {
    const char* scene;
    const char* cls;
    int N;
    const char* first_tick;     // the label after the first tick of a question
    int ticks_to_timeout;       // ticks of the first question, the time-out included
    const char* after_timeout;  // the label at the first tick after a time-out
};

// GoogleTest prints a parameter through this operator, so a failing case is listed by its class
// name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Countdown& c) { return out << c.cls; }

class PanelCountdown : public PanelQuizTest, public ::testing::WithParamInterface<Countdown> {};

TEST_P(PanelCountdown, counts_down_in_its_label_and_a_time_out_shows_the_panel_charges_a_miss_and_moves_on) {
    const Countdown& c = GetParam();
    load(c.scene);
    frames(1);
    EXPECT_EQ(field(c.cls, "t"), 1);
    EXPECT_GE(field(c.cls, "RanNum"), 1);
    EXPECT_LE(field(c.cls, "RanNum"), c.N - 1);

    tick(c.cls);
    EXPECT_EQ(countdown_text(c.cls), c.first_tick);
    // One tick is already spent and the last is kept for below: with 11 ticks to the time-out this
    // loop makes 9, which leaves the quiz one tick short of it with no miss charged yet.
    for (int i = 2; i < c.ticks_to_timeout; ++i) tick(c.cls);
    EXPECT_FALSE(object("Canvas/TimeUp").active_self());
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 0);

    tick(c.cls);  // the tick that reads 0
    EXPECT_TRUE(object("Canvas/TimeUp").active_self());
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(field(c.cls, "t"), 2);

    tick(c.cls);
    EXPECT_EQ(countdown_text(c.cls), c.after_timeout);
    EXPECT_FALSE(object("Canvas/TimeUp").active_self()) << "the closer hides the panel after 60 frames";
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// Rannn2S3 in the last row writes the bare number without any wording, and rannn2S2 is the row
// whose first question starts lower than the one after a time-out.
INSTANTIATE_TEST_SUITE_P(EveryCountingMember, PanelCountdown, ::testing::Values(
    Countdown{"S2_Stage1", "rannn", 71, "作答倒數:10秒", 11, "作答倒數:10秒"},
    Countdown{"S2_Panel_Mix", "rannn2S1", 68, "作答倒數:10秒", 11, "作答倒數:10秒"},
    Countdown{"S2_Panel_Entry", "rannn2S2", 34, "作答倒數:9秒", 10, "作答倒數:10秒"},
    Countdown{"S2_Panel_Basic", "rannnS2", 31, "作答倒數:10秒", 11, "作答倒數:10秒"},
    Countdown{"S2_Panel_Timer", "Rannn2S3", 30, "9", 10, "9"}));

// The start depends on how the question before it ended: here a right answer leaves time_int at 10
// and the first tick shows 9, while the table above has the same class show 10 after a time-out.
TEST_F(PanelQuizTest, rannn2S2_counts_from_ten_after_a_right_answer_and_from_eleven_after_a_time_out) {
    load("S2_Panel_Entry");
    frames(1);
    answer_right("rannn2S2");
    EXPECT_EQ(field("rannn2S2", "time_int"), 10);
    tick("rannn2S2");
    EXPECT_EQ(component<host::TextLabel>("Canvas/Countdown").text, "作答倒數:9秒");
}

TEST_F(PanelQuizTest, every_value_of_RanNum_shows_exactly_its_own_panel_and_other_values_change_nothing) {
    load("S2_Stage1");
    frames(1);
    auto& q = component<rannn>("Canvas/Quiz");
    // The range goes past the 70 bound panels: 71 to 73 are still values the quiz acts on, so they
    // hide the panel shown before them, unlike the values tried further down.
    for (int value = 1; value <= 73; ++value) {
        q.RanNum = value;
        frames(1);
        // Q71..Q73 are left empty in the scene: nothing is shown for them, nothing fails.
        const std::set<int> expected = value <= 70 ? std::set<int>{value} : std::set<int>{};
        EXPECT_EQ(shown_panels(), expected) << "RanNum " << value;
    }
    // The loop ended on 73 with no panel on show, so a known panel is put back first; otherwise a
    // screen left unchanged and a screen cleared would look alike.
    q.RanNum = 12;
    frames(1);
    for (int value : {0, -3, 74, 500}) {
        q.RanNum = value;
        frames(1);
        EXPECT_EQ(shown_panels(), std::set<int>{12}) << "RanNum " << value;
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(PanelQuizTest, a_panel_shown_by_something_else_is_hidden_again_on_the_next_frame) {
    load("S2_Stage1");
    frames(1);
    const int on_show = field("rannn", "RanNum");
    const int other = on_show == 1 ? 2 : 1;
    object("Canvas/Panels/Q" + std::to_string(other)).set_active(true);
    frames(1);
    EXPECT_EQ(shown_panels(), std::set<int>{on_show});
}

class PanelPlay : public PanelQuizTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(PanelPlay, twenty_right_answers_score_twenty_points_show_twenty_different_panels_and_clear_the_stage) {
    const auto [scene, cls] = GetParam();
    load(scene);
    frames(1);
    std::set<int> shown;
    for (int question = 1; question <= 20; ++question) {
        EXPECT_EQ(shown_panels(), std::set<int>{field(cls, "RanNum")});
        shown.insert(field(cls, "RanNum"));
        const int before = field(cls, "RanNum");
        click(right_choice(cls));
        // A draw would happen inside the click, so RanNum is compared before the next frame, in
        // which the pending load replaces the scene and the quiz with it.
        if (question == 20) {
            EXPECT_EQ(field(cls, "RanNum"), before) << "no draw after the last question";
        }
        frames(1);
    }
    EXPECT_EQ(shown.size(), 20u);
    EXPECT_EQ(V::x, 20);
    EXPECT_EQ(setting("score"), 20);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// Rannn2S3 is not listed because it keeps its first RanNum and clears after nineteen questions,
// which panel_scenes_test.cpp covers.
INSTANTIATE_TEST_SUITE_P(EveryCompleteMember, PanelPlay, ::testing::Values(
    std::pair{"S2_Stage1", "rannn"}, std::pair{"S2_Panel_Mix", "rannn2S1"},
    std::pair{"S2_Panel_Entry", "rannn2S2"}, std::pair{"S2_Panel_Basic", "rannnS2"}));

TEST_F(PanelQuizTest, a_time_out_that_ends_the_twentieth_question_charges_the_miss_and_clears_the_stage) {
    load("S2_Stage1");
    frames(1);
    for (int question = 1; question < 20; ++question) answer_right("rannn");
    EXPECT_EQ(field("rannn", "t"), 20);
    // Ten ticks take time_int from 11 down to 1, so the next run of the timer is the time-out.
    for (int i = 0; i < 10; ++i) tick("rannn");
    // The time-out tick, made between two frames so the pending load can be seen.
    ASSERT_EQ(field("rannn", "time_int"), 1);
    host().call_routine(&quiz("rannn"), "rannn", "timer");
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(host().pending_load(), "S4_StageClear");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    // The nineteen right answers scored one point each; the question that timed out adds none.
    EXPECT_EQ(V::x, 19);
}

TEST_F(PanelQuizTest, a_wrong_choice_charges_one_miss_turns_red_and_takes_no_second_press) {
    load("S2_Stage1");
    frames(1);
    const std::string wrong = wrong_choice("rannn");
    click(wrong);
    frames(1);
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(component<host::Image>(wrong).colour, (host::Colour{0xC0, 0x39, 0x2B, 255}));
    click(wrong);
    frames(1);
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(field("rannn", "t"), 1) << "a wrong answer does not move on";
    EXPECT_EQ(V::x, 0);
}

TEST_F(PanelQuizTest, the_fourth_miss_ends_the_play_in_the_game_over_scene) {
    load("S2_Stage1");
    frames(1);
    click(wrong_choice("rannn", 0));
    // The second miss needs a different wrong button, since one that has been pressed takes no
    // further press. The quiz stays on the same question meanwhile.
    click(wrong_choice("rannn", 1));
    frames(1);
    // A question of rannn times out on its 11th tick, so 22 ticks add two misses to the two
    // clicked above: 2 + 2 = 4.
    for (int i = 0; i < 22; ++i) tick("rannn");  // two time-outs
    frames(1);
    EXPECT_EQ(host().scene_name(), "S3_GameOver");
}

TEST_F(PanelQuizTest, the_progress_label_follows_the_question_on_show) {
    load("S2_Stage1");
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Progress").text, "第 1 / 20 題");
    answer_right("rannn");
    frames(1);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Progress").text, "第 2 / 20 題");
}

TEST_F(PanelQuizTest, the_back_button_returns_to_the_stage_selection) {
    load("S2_Panel_Basic");
    frames(1);
    click("Canvas/Back");
    frames(1);
    EXPECT_EQ(host().scene_name(), "S1_Stage1");
}

}  // namespace
}  // namespace test
