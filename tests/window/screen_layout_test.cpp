// Where the canvas lies in a window, turned along a tall window's long side or upright: a table
// of canvas points and the window pixels they are drawn at, mapped both ways.
#include <gtest/gtest.h>

#include "host/sdl/screen_layout.h"

namespace {

using host::sdl::ScreenLayout;

struct Placement {
    const char* what;
    int width, height;
    bool turn;
    float canvas_x, canvas_y;
    float window_x, window_y;
};

void PrintTo(const Placement& p, std::ostream* out) { *out << p.what; }

class ScreenLayoutTest : public ::testing::TestWithParam<Placement> {};

TEST_P(ScreenLayoutTest, ACanvasPointIsDrawnAtItsWindowPixelAndTheWindowPixelMapsBackToIt) {
    const Placement& p = GetParam();
    const ScreenLayout layout = ScreenLayout::fit(p.width, p.height, p.turn);
    const host::Vec2 window = layout.to_window(p.canvas_x, p.canvas_y);
    EXPECT_NEAR(window.x, p.window_x, 0.5f) << p.what;
    EXPECT_NEAR(window.y, p.window_y, 0.5f) << p.what;
    const host::Vec2 canvas = layout.to_canvas(p.window_x, p.window_y);
    EXPECT_NEAR(canvas.x, p.canvas_x, 0.5f) << p.what;
    EXPECT_NEAR(canvas.y, p.canvas_y, 0.5f) << p.what;
}

// 1080 x 1920 turned: scale 1.5, the canvas's top edge down the right side. Upright: scale
// 0.84375, 607.5 px high from y 656.25.
INSTANTIATE_TEST_SUITE_P(Points, ScreenLayoutTest, ::testing::Values(
    Placement{"turned: the top left corner at the top right", 1080, 1920, true, 0, 0, 1080, 0},
    Placement{"turned: the top right corner at the bottom right", 1080, 1920, true, 1280, 0, 1080, 1920},
    Placement{"turned: the bottom left corner at the top left", 1080, 1920, true, 0, 720, 0, 0},
    Placement{"turned: the middle at the middle", 1080, 1920, true, 640, 360, 540, 960},
    Placement{"turned: a button near the bottom left", 1080, 1920, true, 100, 700, 30, 150},
    Placement{"turned on a taller screen: bars above and below", 1080, 2400, true, 0, 0, 1080, 240},
    Placement{"turned on a wider one: bars at the sides", 1200, 1920, true, 0, 720, 60, 0},
    Placement{"not turned: letterboxed upright", 1080, 1920, false, 0, 0, 0, 656.25},
    Placement{"not turned: the bottom right corner", 1080, 1920, false, 1280, 720, 1080, 1263.75},
    Placement{"a wide window never turns", 1920, 1080, true, 1280, 720, 1920, 1080},
    Placement{"a square window never turns", 1000, 1000, true, 0, 0, 0, 218.75}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ScreenLayout, TheTurnedCanvasLiesAlongTheLongSideSoSixteenPixelTextIsTwentyFour) {
    const ScreenLayout turned = ScreenLayout::fit(1080, 1920, true);
    EXPECT_TRUE(turned.turned);
    EXPECT_EQ(turned.canvas_width, 1920);
    EXPECT_EQ(turned.canvas_height, 1080);
    EXPECT_FLOAT_EQ(16 * turned.scale, 24);
    const ScreenLayout upright = ScreenLayout::fit(1080, 1920, false);
    EXPECT_FALSE(upright.turned);
    EXPECT_LT(16 * upright.scale, 14);
    // An odd size: the target's whole pixels keep the canvas's shape within a pixel.
    const ScreenLayout odd = ScreenLayout::fit(801, 1301, true);
    EXPECT_EQ(odd.canvas_width, 1301);
    EXPECT_EQ(odd.canvas_height, 732);
    EXPECT_LE(odd.canvas_height, 801);
}

}  // namespace
