// The results panel drawn by the offscreen screen: ten wrapped misses in their blocks, then
// scrolled by keys. The screens are kept in JIEDAI_SCREENSHOT_DIR when that is set.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "feedback/run_results.h"
#include "host/sdl/window.h"
#include "learn/learning.h"
#include "quiz/classification_quiz.h"
#include "support/game_fixture.h"
#include "support/wrapped_misses.h"

namespace {

class ResultsScreensTest : public test::GameTest {
protected:
    std::string shot(host::sdl::SdlOffscreen& screen, const std::string& name) {
        const char* dir = std::getenv("JIEDAI_SCREENSHOT_DIR");
        const std::string path = ((dir ? std::filesystem::path(dir) : out_.path()) / (name + ".png")).string();
        std::string error;
        EXPECT_TRUE(screen.screenshot(host(), path, &error)) << error;
        return path;
    }
    // How many pixels of the list's blocks' colour lie in rows y0..y1 of the picture.
    static int block_pixels(const std::string& png, int y0, int y1) {
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return -1;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 100; x < 1140; x += 2) {
                const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
                count += p[0] == 0xF1 && p[1] == 0xEC && p[2] == 0xE2;
            }
        SDL_FreeSurface(s);
        return count;
    }
    test::TempDir out_;
};

TEST_F(ResultsScreensTest, TenWrappedMissesAreDrawnInBlocksAndScroll) {
    load("S2_Stage1_1");
    frames(1);
    test::answer_wrapped_misses(10, "Shot#");
    load("S3_GameOver");
    frames(1);
    std::string error;
    auto screen = host::sdl::SdlOffscreen::open({1280, 720, false, ""}, &error);
    ASSERT_TRUE(screen) << error;
    const std::string top = shot(*screen, "results_ten_misses");
    EXPECT_GT(block_pixels(top, 292, 592), 20000) << "the misses' blocks";
    const RunResults& results = component<RunResults>("Canvas/Results");
    for (int i = 0; i < 3; ++i) control("key Down");
    frames(1);
    EXPECT_EQ(results.first_miss_shown(), 3);
    EXPECT_EQ(component<host::TextLabel>("Canvas/Results/Panel/Miss1/Text").text.find("第7題"), 0u);
    const std::string scrolled = shot(*screen, "results_scrolled");
    EXPECT_GT(block_pixels(scrolled, 292, 592), 20000);

    // 過關: the last answer first, and the stars in mid-flight.
    load("S2_Stage1_1");
    frames(1);
    learn::answered(*QuestionDataControllerS1L1_01::Asked, QuestionDataControllerS1L1_01::AssetAccounts, learn::Outcome::Right);
    load("S4_StageClear");
    frames(25);
    shot(*screen, "results_cleared");
}

}  // namespace
