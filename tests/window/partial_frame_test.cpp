// Frames drawn only where they changed are the frames drawn whole, pixel for pixel: two
// offscreen screens show one game, one drawing every changed frame whole, and after every
// frame of scripted play on each kind of screen their surfaces must agree.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "host/host.h"
#include "host/null_backend.h"
#include "host/object.h"
#include "host/registry.h"
#include "host/sdl/dirty_region.h"
#include "host/png_codec.h"
#include "host/sdl/video_ffmpeg.h"
#include "host/sdl/window.h"
#include "host/ui.h"
#include "quiz/direction_quiz.h"
#include "support/game_fixture.h"

namespace {

using host::sdl::DirtyRegion;
using host::sdl::PixelRect;
using Phase = host::Host::PointerPhase;

TEST(DirtyRegionTest, KeepsAFewRectanglesWithinTheCanvasAndJoinsThoseThatMeet) {
    DirtyRegion region;
    region.reset(1280, 720);
    // The four numbers are the left, top, right and bottom edges, not a width and height: cutting
    // -20..10 to the canvas leaves 0..10.
    region.add({-20, -20, 10, 10});
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 10, 10}})) << "clipped to the canvas";
    // This meets the held square at 5..10 on both axes, and the join is the box around both, so
    // 0..10 and 5..100 become 0..100.
    region.add({5, 5, 100, 50});
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 100, 50}})) << "overlapping rectangles join";
    region.add({1000, 600, 1100, 700});
    EXPECT_EQ(region.rects().size(), 2u) << "far apart they stay two";
    // The left edge at 1300 is past the canvas width of 1280, so clipping leaves nothing and the
    // count must not change.
    region.add({1300, 0, 1400, 10});
    EXPECT_EQ(region.rects().size(), 2u) << "nothing of it on the canvas";
    // Twenty squares of 10 by 10, 50 apart in x and alternating between y 300 and 500, touch
    // neither each other nor the two areas already held. That makes 22 separate areas to keep
    // within the cap.
    for (int i = 0; i < 20; ++i) region.add({200 + 50 * i, 300 + (i % 2) * 200, 210 + 50 * i, 310 + (i % 2) * 200});
    EXPECT_LE(region.rects().size(), DirtyRegion::kMostRects);
    // Joining to stay within the cap can make a box that reaches a third one, so each pair is
    // checked again.
    for (std::size_t i = 0; i < region.rects().size(); ++i)
        for (std::size_t j = i + 1; j < region.rects().size(); ++j)
            EXPECT_FALSE(region.rects()[i].overlaps(region.rects()[j]));
    EXPECT_FALSE(region.mostly(0.5));
    // 1280 × 400 is 512000 of the canvas's 921600 pixels, about 56 percent, which passes the half
    // that the small squares had to stay under.
    region.add({0, 0, 1280, 400});
    EXPECT_TRUE(region.mostly(0.5));
}

// One host is stepped and both screens present that same state, so a difference in pixels can come
// only from how they draw. A test loads a scene, sends input, and runs frames() to have the result
// compared; input alone compares nothing.
class PartialFrames : public ::testing::Test {
protected:
    void SetUp() override { open(1280, 720); }
    void TearDown() override {
        host_.reset();
        host::Registry::instance().reset_statics();
        // Pixels would also agree if every frame were drawn whole, so this asks that partial
        // drawing really happens: of 100 drawn frames at least 26 must be partial. A test that
        // draws nothing fails too, as 0 is not above 0. The counts run on across a second open().
        EXPECT_GT(partial_, drawn_ / 4) << "most changed frames are drawn in part";
    }

    // Both screens at this window size; `turn`: a tall screen turns the canvas.
    void open(int width, int height, bool turn = false) {
        // A test may call this again after SetUp for another window size. The old host goes first,
        // then the statics, which outlive a host, are reset before a new one is made.
        host_.reset();
        host::Registry::instance().reset_statics();
        std::string error;
        partial_screen_ = host::sdl::SdlOffscreen::open({width, height, false, ""}, &error);
        whole_screen_ = host::sdl::SdlOffscreen::open({width, height, false, ""}, &error);
        ASSERT_TRUE(partial_screen_ && whole_screen_) << error;
        whole_screen_->set_partial_frames(false);
        for (auto* s : {partial_screen_.get(), whole_screen_.get()}) s->canvas().set_turn_portrait(turn);
        app::Options options;
        options.resources = test::real_resources();
        options.data_dir = data_.path();
        options.seed = 1;
        options.control = true;
        options.headless = true;  // a script plays each stage as it opens
        // The backend takes plain pointers to this fixture's members, so they must outlive the
        // host; host_ is declared after them and is therefore destroyed before them.
        host_ = app::make_host(options, host::Backend{&images_, &audio_, video_.get()});
    }

    void load(const std::string& scene) {
        ASSERT_TRUE(host_->load_now(scene)) << scene;
        // Kept to tell when play has left the scene: the loops compare it with the host's current
        // scene name and stop there.
        scene_ = scene;
        frames(2);
    }

    // Runs frames, both screens presenting each; their pictures must agree after every one.
    void frames(int count) {
        // Stops at the first failure, so one bad frame gives one report and not one for each frame
        // after it.
        for (int i = 0; i < count && !HasFailure(); ++i) {
            host_->frame(host::Host::kHeadlessStep);
            const auto shown = partial_screen_->frames_shown();
            partial_screen_->present(*host_);
            whole_screen_->present(*host_);
            // The shown count rises only when the screen drew something, so unchanged frames count
            // neither as whole nor as partial.
            if (partial_screen_->frames_shown() > shown) {
                ++drawn_;
                partial_ += partial_screen_->painter().last_was_partial();
            }
            // Compared even when the partial screen drew nothing, so a change it missed shows up
            // as well.
            compare();
        }
    }

    void compare() {
        const SDL_Surface* a = partial_screen_->surface();
        const SDL_Surface* b = whole_screen_->surface();
        ASSERT_EQ(a->w, b->w);
        for (int y = 0; y < a->h; ++y) {
            // The pitch is in bytes and a pixel takes four, so rows are found by pitch / 4. Only
            // the width × 4 bytes of pixels are compared, leaving out padding at the row's end.
            const auto* ra = static_cast<const std::uint32_t*>(a->pixels) + std::size_t(y) * (a->pitch / 4);
            const auto* rb = static_cast<const std::uint32_t*>(b->pixels) + std::size_t(y) * (b->pitch / 4);
            if (std::memcmp(ra, rb, std::size_t(a->w) * 4) == 0) continue;
            // The rows are known to differ, so the search for the first differing pixel ends
            // within the row.
            int x = 0;
            while (ra[x] == rb[x]) ++x;
            FAIL() << scene_ << ", frame " << host_->frame_count() << ": pixel " << x << "," << y << " is " << std::hex
                   << ra[x] << " drawn in part, " << rb[x] << " drawn whole";
        }
    }

    void click(const std::string& path) {
        const host::Vec3 at = host_->find(path).position();
        host_->pointer_now(Phase::Down, at.x, at.y);
        host_->pointer_now(Phase::Up, at.x, at.y);
    }

    // Holds the item and moves it a few pixels a frame, then lets it go where it is.
    void drag(const std::string& path, float dx, float dy, int steps) {
        const host::Vec3 at = host_->find(path).position();
        host_->pointer_now(Phase::Down, at.x, at.y);
        for (int i = 1; i <= steps && !HasFailure(); ++i) {
            // Each move is measured from the starting point, not from where the item is now: 300
            // across in 30 steps is 10 a frame.
            host_->pointer_now(Phase::Move, at.x + dx * float(i) / float(steps), at.y + dy * float(i) / float(steps));
            frames(1);
        }
        host_->pointer_now(Phase::Up, at.x + dx, at.y + dy);
        frames(20);
    }

    // Presses the active buttons of the screen one after another, some frames after each.
    void press_buttons(int count, int frames_after) {
        // Paths are kept, not pointers, because a press may remove or hide objects; each is looked
        // up again before its click.
        std::vector<std::string> buttons;
        for (host::Object* o : host_->all_objects())
            if (o->find_component<host::Button>() && o->active_in_hierarchy()) buttons.push_back(o->path());
        ASSERT_FALSE(buttons.empty()) << scene_;
        for (int i = 0; i < count && !HasFailure() && host_->scene_name() == scene_; ++i) {
            // Steps of seven spread the presses over the list: with 10 buttons they go to 0, 7, 4.
            const std::string& path = buttons[std::size_t(i * 7) % buttons.size()];
            if (host::Object* o = host_->try_find(path); o && o->active_in_hierarchy()) click(path);
            frames(frames_after);
        }
    }

    test::TempDir data_;
    host::PngDecoder images_;
    host::NullAudioDevice audio_;
    std::unique_ptr<host::VideoDecoder> video_ = host::sdl::make_ffmpeg_video_decoder();
    std::unique_ptr<host::sdl::SdlOffscreen> partial_screen_, whole_screen_;
    std::unique_ptr<host::Host> host_;
    std::string scene_;
    int partial_ = 0;  // frames drawn in part
    int drawn_ = 0;    // frames drawn at all
};

TEST_F(PartialFrames, CardStagesRightAndWrongAnswersTheCoinFlightAndTheCountdown) {
    load("S2_Stage1_1");
    for (const char* answer : {"Asset", "Liability", "Equity", "Revenue"}) {
        click(std::string("Canvas/Question/AnswerBar/AnswerButton/") + answer);
        frames(40);
    }
    load("S2_Stage2_1");  // the coin of a right answer flies to the counter
    for (int i = 0; i < 4; ++i) {
        // Read anew each round, as an answer can bring another question. Rounds 0 and 2 click the
        // side the status names, rounds 1 and 3 the other, so right and wrong answers alternate.
        const bool higher = QuestionDataControllerS2L1_01::f_HorL == 1;
        const bool left = higher ? QuestionDataControllerS2L1_01::HigherStatusBool
                                 : QuestionDataControllerS2L1_01::LowerStatusBool;
        click(std::string("Canvas/Question/AnswerBar/AnswerButton/") + ((left == (i % 2 == 0)) ? "Left" : "Right"));
        frames(30);
    }
    frames(70);  // a countdown second ticks
}

TEST_F(PartialFrames, AnEntryItemDraggedAcrossTheLinesAndDropped) {
    load("S2_Stage3_1");
    drag("Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01", 300, 120, 30);
    // drag() reads the position again, so this one starts wherever the first drop left the item.
    drag("Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01", -200, 40, 20);
    press_buttons(4, 10);
}

TEST_F(PartialFrames, PanelQuizzesMenusTheExamAndTheReview) {
    for (const char* scene : {"S2_Stage1", "S2_Panel_Basic", "S2_MockExam", "S5_Review", "S0_Menu", "S0_Settings"}) {
        load(scene);
        // The focus ring moves, answers are given by key and by pointer.
        for (const char* key : {"Tab", "Tab", "Right", "1", "Tab", "Enter", "2", "Down", "Enter"}) {
            // A key may open another scene; the remaining keys are meant for this one.
            if (host_->scene_name() != scene_) break;
            host_->key_now(key);
            frames(8);
        }
        if (host_->scene_name() == scene_) press_buttons(3, 8);
    }
}

// The accounting-cycle tasks fill their sheets by typed digits, Tab and Enter; the other
// screens are played by their buttons.
TEST_F(PartialFrames, CycleTasksTypedFiguresAndTheScreensAroundThem) {
    for (const char* scene : {"S6_Cycle", "S6_Posting", "S6_PostingT", "S6_Trial", "S6_Adjusting", "S6_Closing",
                              "S6_Worksheet", "S6_Statements", "S6_Practical"}) {
        load(scene);
        // Where figures are typed, 1, 2, 0 and Backspace leave 12 before Enter, so rubbing out a
        // digit is drawn as well.
        for (const char* key : {"1", "2", "0", "Backspace", "Enter", "5", "Enter", "Down", "7", "Enter", "Tab", "Tab", "3", "Enter"}) {
            if (host_->scene_name() != scene_) break;
            host_->key_now(key);
            frames(6);
        }
        if (host_->scene_name() == scene_) press_buttons(3, 8);
    }
    for (const char* scene : {"S2_Stage3_3", "S2_Topic_1", "S2_Panel_Entry", "S4_StageClear", "S5_Records"}) {
        load(scene);
        if (host_->scene_name() == scene_) press_buttons(3, 8);
    }
}

TEST_F(PartialFrames, AVideoPlaysFrameByFrame) {
    load("S3_GameOver");
    // With the two frames of the load at most 92 are drawn, and then at least 24 must be partial,
    // so a video may not force whole redraws throughout.
    frames(90);
}

TEST_F(PartialFrames, ATurnedCanvas) {
    open(1080, 1920, true);
    load("S2_Stage3_1");
    // Without this check the test could pass on an upright canvas and prove nothing about turning.
    ASSERT_TRUE(partial_screen_->canvas().turned());
    drag("Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01", 250, 100, 12);
}

TEST_F(PartialFrames, ALetterboxedCanvasAtAScaleOfNoWholeNumber) {
    // A canvas of 1280 by 720 fits this width at 1000 / 1280 = 0.78125 and is then 562.5 high, so
    // edges fall inside window pixels, where an area rounded too small would leave stale ones.
    open(1000, 700);
    load("S2_Stage3_1");
    drag("Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01", 250, 100, 12);
    load("S2_Stage2_2");
    click("Canvas/Question/AnswerBar/AnswerButton/Left");
    frames(25);
}

}  // namespace
