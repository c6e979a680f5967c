// The panel quizzes' draw: marks that outlive a play, and what happens when they run out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "host/api.h"
#include "host/host.h"
#include "panel/panel_fixture.h"
#include "timed/panel_quiz.h"

namespace test {
namespace {

// Takes the marks by auto so that it works for whatever container a quiz class uses.
int marked(const auto& marks) { return static_cast<int>(std::count(marks.begin(), marks.end(), true)); }

TEST_F(PanelQuizTest, a_second_play_draws_after_its_first_question_only_numbers_no_earlier_play_drew) {
    const std::vector<int> first = play_right("S2_Stage1", "rannn");
    const std::vector<int> second = play_right("S2_Stage1", "rannn");
    const std::set<int> earlier(first.begin(), first.end());
    // Starts at 1 because the first question of a play may repeat a number from an earlier play.
    // The later ones may not.
    for (std::size_t i = 1; i < second.size(); ++i) EXPECT_FALSE(earlier.count(second[i])) << second[i];
    EXPECT_EQ(std::set<int>(second.begin(), second.end()).size(), 20u);
    // Two plays of 20 set 40 marks if the second play opened with a new number, or 39 if it opened
    // with one that was already marked.
    EXPECT_EQ(marked(rannn::LastR), 40 - int(earlier.count(second[0])));
    EXPECT_EQ(marked(rannn2S1::LastR), 0) << "each class keeps its own marks";

    restart();
    EXPECT_EQ(marked(rannn::LastR), 0) << "a new run of the application starts with no marks";
}

struct Plays {
    const char* scene;
    const char* cls;
    int numbers;  // N - 1
    int plays;
};
// Lets the test framework print a case by its class name instead of its raw bytes. It has to be in
// the same namespace as Plays to be found.
std::ostream& operator<<(std::ostream& out, const Plays& p) { return out << p.cls; }

class PanelPlaysPastTheEnd : public PanelQuizTest, public ::testing::WithParamInterface<Plays> {};

TEST_P(PanelPlaysPastTheEnd, go_on_once_every_number_is_marked_and_never_repeat_a_panel_within_a_play) {
    const Plays& p = GetParam();
    for (int play = 1; play <= p.plays; ++play) {
        const std::vector<int> shown = play_right(p.scene, p.cls);
        ASSERT_EQ(host().scene_name(), "S4_StageClear") << "play " << play;
        // The marks can run out in the middle of a play. The 20 distinct numbers show that the
        // fresh start does not bring back a panel already shown in that play.
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 20u) << "play " << play;
        for (int n : shown) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, p.numbers);
        }
    }
    EXPECT_TRUE(logged("題目已全部出過，重新開始抽題"));
    EXPECT_TRUE(failures().empty()) << failure_text();
}

// The play counts are high enough to run out. With 70 or 67 numbers the fourth play of 20 needs
// more than are left, and with 33 or 30 the second does. The plays after that show that the quiz
// carries on.
INSTANTIATE_TEST_SUITE_P(EveryCompleteMember, PanelPlaysPastTheEnd, ::testing::Values(
    Plays{"S2_Stage1", "rannn", 70, 5}, Plays{"S2_Panel_Mix", "rannn2S1", 67, 5},
    Plays{"S2_Panel_Entry", "rannn2S2", 33, 3}, Plays{"S2_Panel_Basic", "rannnS2", 30, 3}));

TEST_F(PanelQuizTest, rannnS1L1_also_draws_on_once_its_numbers_run_out) {
    // All 20 questions are answered through the same button, so this quiz is clicked directly
    // instead of through play_right.
    for (int play = 1; play <= 4; ++play) {
        load("S2_Panel_Count");
        frames(1);
        for (int question = 1; question <= 20; ++question) click("Canvas/Q1/Right");
        frames(1);
        ASSERT_EQ(host().scene_name(), "S4_StageClear") << "play " << play;
    }
    EXPECT_TRUE(logged("題目已全部出過，重新開始抽題"));
}

// A bare quiz whose bound the scene sets; ToQ is called the way a bound control calls it.
std::string bare_quiz(int n) {
    return R"({"objects": [{"name": "Canvas", "children": [
      {"name": "HP", "components": [{"class": "data"}]},
      {"name": "Label", "components": [{"class": "TextLabel"}]},
      {"name": "TimeUp", "active": false},
      {"name": "Quiz", "components": [{"class": "rannn", "N": )" + std::to_string(n) + R"(,
        "dataScript": "Canvas/HP", "FuckingTime": "Canvas/Label", "MorvANE": "Canvas/TimeUp"}]}]}]})";
}

TEST_F(PanelQuizTest, a_scene_bound_of_two_or_one_leaves_one_number_and_the_play_still_ends) {
    // A bound of 2 leaves the range 1 to 1, and a bound of 1 leaves an empty range, yet both must
    // give the number 1.
    for (int n : {2, 1}) {
        write_scene("Bare", bare_quiz(n));
        for (int play = 1; play <= 2; ++play) {
            load("Bare");
            frames(1);
            auto& q = component<rannn>("Canvas/Quiz");
            // One number has to serve all 20 questions, so here repeats within a play are
            // accepted. The second play begins with that number already marked.
            for (int question = 1; question <= 20; ++question) {
                EXPECT_EQ(q.RanNum, 1) << "N " << n;
                host().call_routine(&q, "rannn", "ToQ");
            }
            frames(1);
            EXPECT_EQ(host().scene_name(), "S4_StageClear") << "N " << n << ", play " << play;
        }
    }
}

TEST_F(PanelQuizTest, a_scene_bound_above_the_marks_is_refused_and_no_mark_is_touched) {
    write_scene("Bare", bare_quiz(80));
    load("Bare");
    frames(1);
    // An assertion that stops the test, because calling back() on an empty list is undefined.
    ASSERT_FALSE(failures().empty());
    EXPECT_EQ(failures().back().kind, host::FailureKind::BadValue);
    EXPECT_EQ(failures().back().class_name, "rannn");
    EXPECT_EQ(marked(rannn::LastR), 0);
    auto& q = component<rannn>("Canvas/Quiz");
    // The refusal lasts beyond the first frame: a later answer is turned down as well, and the
    // marks shared by all plays stay untouched.
    EXPECT_FALSE(host().call_routine(&q, "rannn", "ToQ"));
    EXPECT_EQ(marked(rannn::LastR), 0);
}

}  // namespace
}  // namespace test
