// The generated panel-quiz scenes, the small members, Nrand and the scene loader.
#include <gtest/gtest.h>

#include <set>

#include "flow/counters.h"
#include "flow/health.h"
#include "host/host.h"
#include "host/registry.h"
#include "host/ui.h"
#include "panel/panel_fixture.h"
#include "timed/panel_quiz.h"

namespace test {
namespace {

// questions is how many panels the scene binds, fields how many Q fields the class has. For rannn,
// 70 and 73 mean that Q1 to Q70 name a panel and Q71 to Q73 stay null.
struct QuizScene {
    const char* scene;
    const char* cls;
    int questions;  // N - 1
    int fields;     // panel fields of the class
};
std::ostream& operator<<(std::ostream& out, const QuizScene& q) { return out << q.scene; }

class GeneratedQuizScene : public PanelQuizTest, public ::testing::WithParamInterface<QuizScene> {};

TEST_P(GeneratedQuizScene, binds_a_panel_to_every_number_with_one_right_choice_on_ToQ_and_the_others_on_a_miss) {
    const QuizScene& q = GetParam();
    load(q.scene);
    host::Component& c = quiz(q.cls);
    // The loop runs over the fields rather than the questions so that the unbound tail is checked
    // too. A bound field is written out as the path of its object, which lets it be compared with
    // the panel's path.
    for (int k = 1; k <= q.fields; ++k) {
        const host::Value bound = c.class_info().field("Q" + std::to_string(k))->write(c);
        if (k > q.questions) {
            EXPECT_TRUE(bound.is_null()) << "Q" << k;
            continue;
        }
        const std::string panel = "Canvas/Panels/Q" + std::to_string(k);
        ASSERT_EQ(bound.as_string(), panel);
        EXPECT_FALSE(component<host::TextLabel>(panel + "/Line1").text.empty());
        int right = 0, wrong = 0;
        for (const host::Object* choice : object(panel).children()) {
            const auto* button = choice->find_component<host::Button>();
            // Children without a Button, such as a plain line of text, are not choices and are not
            // counted.
            if (!button) continue;
            const auto& calls = button->calls;
            // The fixture's right_choice() knows a right button by ToQ as its first call; here it
            // must also be the sole call, aimed at this scene's quiz and class.
            if (calls.size() == 1 && calls[0].routine == "ToQ") {
                EXPECT_EQ(calls[0].path, "Canvas/Quiz");
                EXPECT_EQ(calls[0].class_name, q.cls);
                ++right;
            } else {
                // The size is asserted before calls[1] is read. The order matters to the checks
                // below: Bad comes first, Mark second.
                ASSERT_EQ(calls.size(), 2u) << choice->path();
                EXPECT_EQ(calls[0].path + " " + calls[0].class_name + "." + calls[0].routine, "Canvas/HP data.Bad");
                EXPECT_EQ(calls[1].class_name + "." + calls[1].routine, "WrongChoice.Mark");
                ++wrong;
            }
        }
        EXPECT_EQ(right, 1) << panel;
        EXPECT_TRUE(wrong == 2 || wrong == 3) << panel;
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

INSTANTIATE_TEST_SUITE_P(EveryQuizScene, GeneratedQuizScene, ::testing::Values(
    QuizScene{"S2_Stage1", "rannn", 70, 73}, QuizScene{"S2_Panel_Mix", "rannn2S1", 67, 73},
    QuizScene{"S2_Panel_Entry", "rannn2S2", 33, 73}, QuizScene{"S2_Panel_Basic", "rannnS2", 30, 65}));

TEST_F(PanelQuizTest, rannnS1L1_shows_no_panel_starts_no_countdown_and_clears_after_twenty_right_answers) {
    load("S2_Panel_Count");
    // Three seconds would cost a running countdown some ticks, so time_int still at 11 shows that
    // none was started.
    wait_seconds(3);
    auto& q = component<rannnS1L1>("Canvas/Quiz");
    EXPECT_EQ(q.time_int, 11);
    EXPECT_TRUE(object("Canvas/Q1").active_self());
    for (int question = 1; question <= 20; ++question) {
        EXPECT_EQ(q.t, question);
        // No frame runs between the clicks, so t and the score must advance inside the click
        // itself; the scene change waits for the frame after the loop.
        click("Canvas/Q1/Right");
    }
    EXPECT_EQ(V::x, 20);
    EXPECT_EQ(setting("score"), 20);
    frames(1);
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(PanelQuizTest, Rannn2S3_never_draws_again_and_clears_when_its_nineteenth_question_ends_by_a_right_answer) {
    load("S2_Panel_Timer");
    frames(1);
    auto& q = component<Rannn2S3>("Canvas/Quiz");
    const int first = q.RanNum;
    for (int question = 1; question <= 19; ++question) {
        // If the stage cleared too early, stopping here avoids clicking a button that the new
        // scene may not have.
        ASSERT_EQ(host().scene_name(), "S2_Panel_Timer");
        click("Canvas/Board/Right");
        EXPECT_EQ(q.RanNum, first);
        frames(1);
    }
    EXPECT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_EQ(V::x, 19);
}

TEST_F(PanelQuizTest, Rannn2S3_clears_when_its_nineteenth_question_ends_by_a_time_out) {
    load("S2_Panel_Timer");
    frames(1);
    for (int question = 1; question <= 18; ++question) click("Canvas/Board/Right");
    frames(1);
    // Eighteen right answers put the quiz on question 19. Its countdown starts at 10, so nine
    // ticks leave time_int at 1 and the direct call below is the tick that times out.
    for (int i = 0; i < 9; ++i) tick("Rannn2S3");
    ASSERT_EQ(field("Rannn2S3", "time_int"), 1);
    // The routine is passed by name, spelled Timer for this class where the rannn test passes
    // timer.
    host().call_routine(&quiz("Rannn2S3"), "Rannn2S3", "Timer");
    EXPECT_EQ(component<data>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(host().pending_load(), "S4_StageClear");
}

TEST_F(PanelQuizTest, Nrand_shows_the_panel_of_its_draw_and_both_draws_come_up) {
    std::set<int> seen;
    // Each seed restarts the game and gives one draw. Several are needed because a single draw can
    // show just one of the two panels.
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        restart(seed);
        load("Dev_Nrand");
        frames(1);
        const int r = component<Nrand>("Canvas/Nrand").r;
        ASSERT_TRUE(r == 1 || r == 2) << r;
        seen.insert(r);
        EXPECT_EQ(object("Canvas/Debit").active_self(), r == 1);
        EXPECT_EQ(object("Canvas/Credit").active_self(), r == 2);
    }
    EXPECT_EQ(seen.size(), 2u);

    component<Nrand>("Canvas/Nrand").r = 3;
    // Read before both panels are forced on, since afterwards Debit would be active whatever the
    // draw was. It serves the failure message alone.
    const bool debit = object("Canvas/Debit").active_self();
    object("Canvas/Debit").set_active(true);
    object("Canvas/Credit").set_active(true);
    frames(1);
    EXPECT_TRUE(object("Canvas/Debit").active_self() && object("Canvas/Credit").active_self())
        << "another value changes nothing (the draw was " << (debit ? 1 : 2) << ")";
}

TEST_F(PanelQuizTest, the_developer_menu_reaches_every_panel_scene_through_its_scene_loaders) {
    for (const char* scene : {"S2_Stage1", "S2_Panel_Mix", "S2_Panel_Entry", "S2_Panel_Basic", "S2_Panel_Count",
                              "S2_Panel_Timer", "Dev_Nrand", "S1_Stage1"}) {
        // Each click leaves the menu, so it is loaded again for every scene.
        load("Dev_PanelMenu");
        frames(1);
        click(std::string("Canvas/To_") + scene);
        frames(1);
        EXPECT_EQ(host().scene_name(), scene);
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(PanelQuizTest, the_stage_selection_reaches_every_panel_quiz) {
    for (const auto& [entry, scene] : {std::pair{"Canvas/PanelQuiz", "S2_Stage1"}, std::pair{"Canvas/PanelEntry", "S2_Panel_Entry"},
                                       std::pair{"Canvas/PanelBasic", "S2_Panel_Basic"}, std::pair{"Canvas/PanelMix", "S2_Panel_Mix"}}) {
        load("S1_Stage1");
        frames(1);
        click(entry);
        frames(1);
        EXPECT_EQ(host().scene_name(), scene) << entry;
    }
    EXPECT_TRUE(failures().empty()) << failure_text();
}

TEST_F(PanelQuizTest, a_scene_loader_naming_no_scene_writes_a_failure_and_the_scene_goes_on) {
    write_scene("Loader", R"({"objects": [{"name": "Go", "position": [100, 100], "size": [100, 100], "components": [
        {"class": "Image"}, {"class": "Button", "calls": [{"path": "", "class": "SceneLoader", "routine": "Load"}]},
        {"class": "SceneLoader", "scene_name": "NoSuchScene"}]}]})");
    load("Loader");
    frames(1);
    click("Go");
    frames(1);
    EXPECT_EQ(host().scene_name(), "Loader");
    // The assertion guards the back() below, which must not be called on an empty container.
    ASSERT_FALSE(failures().empty());
    EXPECT_EQ(failures().back().kind, host::FailureKind::MissingScene);
}

}  // namespace
}  // namespace test
