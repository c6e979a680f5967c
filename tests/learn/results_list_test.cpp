// The results panel's list of misses: one block each, as tall as its wrapped text, never
// overlapping, scrolled by the keys, the wheel's steps, the page keys and a drag.
#include <gtest/gtest.h>

#include "feedback/run_results.h"
#include "host/host.h"
#include "host/text_fit.h"
#include "learn/learning.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"
#include "support/wrapped_misses.h"

namespace {

class ResultsListTest : public test::GameTest {
protected:
    // A run of `misses` wrong answers, each with a question long enough to wrap, ended by the
    // game-over scene's panel.
    void end_run_with_misses(int misses) {
        load("S2_Stage1_1");
        frames(1);
        test::answer_wrapped_misses(misses, "Test#");
        load("S3_GameOver");
        frames(1);
    }
    RunResults& results() { return component<RunResults>("Canvas/Results"); }
    std::vector<host::Object*> shown_blocks() {
        std::vector<host::Object*> blocks;
        for (int n = 1; n <= 8; ++n)
            if (host::Object& b = object("Canvas/Results/Panel/Miss" + std::to_string(n)); b.active_self())
                blocks.push_back(&b);
        return blocks;
    }
    std::string first_text() { return component<host::TextLabel>("Canvas/Results/Panel/Miss1/Text").text; }
};

TEST_F(ResultsListTest, TenWrappedMissesStandInBlocksThatNeverOverlapInsideTheList) {
    end_run_with_misses(10);
    ASSERT_TRUE(object("Canvas/Results/Panel").active_self());
    const host::Rect area = object("Canvas/Results/Panel/MissArea").rect();
    const std::vector<host::Object*> blocks = shown_blocks();
    ASSERT_GE(blocks.size(), 2u);
    EXPECT_LT(blocks.size(), 10u) << "ten wrapped misses do not fit one view";
    float bottom = area.y;
    for (const host::Object* b : blocks) {
        const host::Rect r = b->rect();
        EXPECT_GE(r.y, bottom) << b->path() << " overlaps the block above it";
        EXPECT_LE(r.y + r.h, area.y + area.h + 0.5f) << b->path() << " runs out of the list";
        EXPECT_GT(r.h, 40.0f) << "a wrapped miss is taller than one line";
        const host::TextLabel& text = b->child("Text")->component<host::TextLabel>();
        EXPECT_TRUE(host::text_fits(text.text, text.object().rect(), text.size)) << text.text;
        bottom = r.y + r.h;
    }
    EXPECT_NE(first_text().find("第10題"), std::string::npos) << "the last miss leads";
    // The last answer leads the panel, cut short where it would run out of its line.
    const host::TextLabel& last = component<host::TextLabel>("Canvas/Results/Panel/Last");
    EXPECT_EQ(last.text.rfind("本關最後一題：第10題", 0), 0u) << last.text;
    EXPECT_NE(last.text.find("× 答錯，正確是 其他應付款"), std::string::npos) << last.text;
    EXPECT_TRUE(host::text_fits(last.text, last.object().rect(), last.min_size)) << last.text;
    EXPECT_NE(component<host::TextLabel>("Canvas/Results/Panel/MissMore").text.find("共 10 題"), std::string::npos);
}

TEST_F(ResultsListTest, TheListScrollsByKeysWheelPagesAndDrag) {
    end_run_with_misses(10);
    const int view = results().misses_shown();
    control("key Down");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 1);
    EXPECT_NE(first_text().find("第9題"), std::string::npos);
    control("key WheelDown");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 2);
    control("key WheelUp");
    control("key Up");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 0);
    control("key Up");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 0) << "nothing above the first";
    control("key PageDown");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), view);
    control("key PageUp");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 0);
    for (int i = 0; i < 20; ++i) control("key PageDown");
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 9) << "the last miss at the top, at most";
    // A drag pulls the list: down brings earlier misses back, a block per step.
    const host::Rect area = object("Canvas/Results/Panel/MissArea").rect();
    const float x = area.x + 20, y = area.y + 40;
    host().queue_pointer(host::Host::PointerPhase::Down, x, y);
    frames(1);
    host().queue_pointer(host::Host::PointerPhase::Move, x, y + 3 * 56 + 10);
    frames(2);
    EXPECT_EQ(results().first_miss_shown(), 6);
    host().queue_pointer(host::Host::PointerPhase::Up, x, y + 3 * 56 + 10);
    frames(1);
    host().queue_pointer(host::Host::PointerPhase::Move, x, y);
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 6) << "the drag ended with the release";
}

// A pointer can report any place, far off the canvas (the fuzzer's window events did): the drag
// stops at the list's ends and never turns a distance beyond any number into a block count.
TEST_F(ResultsListTest, ADragToAPlaceFarOffTheCanvasStopsAtTheListsEnds) {
    end_run_with_misses(10);
    const host::Rect area = object("Canvas/Results/Panel/MissArea").rect();
    const float x = area.x + 20, y = area.y + 40;
    host().queue_pointer(host::Host::PointerPhase::Down, x, y);
    frames(1);
    host().queue_pointer(host::Host::PointerPhase::Move, x, -3.0e38f);
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 9);
    host().queue_pointer(host::Host::PointerPhase::Move, x, 3.0e38f);
    frames(1);
    EXPECT_EQ(results().first_miss_shown(), 0);
}

}  // namespace

namespace {

using ClearCelebrationTest = test::GameTest;

TEST_F(ClearCelebrationTest, AClearBurstsStarsFromTheTitleThatFlyOutAndGoAndAGameOverHasNone) {
    load("S2_Stage1_1");
    frames(1);
    learn::answered(*QuestionDataControllerS1L1_01::Asked, QuestionDataControllerS1L1_01::AssetAccounts, learn::Outcome::Right);
    load("S4_StageClear");
    frames(20);
    ASSERT_TRUE(object("Canvas/Results/Panel").active_self());
    host::Object& star = object("Canvas/Results/Panel/Celebration/Star0");
    EXPECT_TRUE(star.active_self());
    EXPECT_GT(star.position().x, 700.0f) << "the first star flies right from the title";
    frames(80);
    EXPECT_FALSE(star.active_self()) << "the burst is short";
    load("S3_GameOver");
    frames(1);
    EXPECT_EQ(host().try_find("Canvas/Results/Panel/Celebration"), nullptr) << "no stars without a clear";
}

}  // namespace
