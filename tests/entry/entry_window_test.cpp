// In a real window under Xvfb: a chip dragged with the mouse (xdotool) lands in the cell.
// Skipped when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/value.h"
#include "support/game_fixture.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

// Drives the game as a player would: xdotool sends pointer events to the virtual display, and the
// control channel only advances frames and reports where objects are. The drop is judged by the
// chip's new parent.
TEST(EntryWindow, AChipDraggedWithTheMouseLandsInTheCell) {
    if (!test::installed("Xvfb") || !test::installed("xdotool"))
        GTEST_SKIP() << "Xvfb and xdotool are needed for window tests";
    test::Xvfb xvfb("1280x720x24");
    ASSERT_TRUE(xvfb.started()) << "Xvfb did not start";

    test::TempDir data;
    test::make_returning_player(data.path());
    test::Process game({JIEDAI_BINARY, "--control", "--scene", "S2_Stage3_1", "--seed", "1", "--data-dir",
                        data.path().string(), "--resources", test::real_resources().string()},
                       {xvfb.display_variable(), "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    // The scene needs a few frames before its objects are asked for their positions.
    ASSERT_NE(game.ask("frame 5").find("\"ok\":true"), std::string::npos);

    // The game's window is the only one with its process id on this fresh display.
    const std::string window = xvfb.xdotool("search --sync --limit 1 --pid " + std::to_string(game.pid()), 10);
    ASSERT_FALSE(window.empty()) << "no game window";
    int wx = 0, wy = 0;
    const std::string geometry = xvfb.xdotool("getwindowgeometry " + window);
    // Both numbers must be read: they are the window's origin, which each pointer position is
    // built on.
    ASSERT_EQ(std::sscanf(geometry.substr(geometry.find("Position:")).c_str(), "Position: %d,%d", &wx, &wy), 2) << geometry;

    const std::string chip = "Canvas/Lines/AnswerField_01/Parent_Cell01/Children_Money01";
    const std::string cell = "Canvas/Lines/AnswerField_01/J_Cell01";
    // Turns a position in the game into one on the display: with the window at 100,50 an object at
    // 300,200 is clicked at 400,250. This needs the window to show the game at its own size.
    auto centre = [&](const std::string& path) {
        const host::Value o = host::Value::parse_json(game.ask("object " + path));
        const auto& p = o.find("position")->as_array();
        return std::pair<int, int>(wx + int(p[0].as_number()), wy + int(p[1].as_number()));
    };
    const auto [fx, fy] = centre(chip);
    const auto [tx, ty] = centre(cell);
    // Frames follow each action so that the game sees the press, the moves and the release one
    // after another.
    auto mouse = [&](const std::string& action) {
        xvfb.xdotool(action);
        game.ask("frame 3");
    };
    mouse("mousemove --sync " + std::to_string(fx) + " " + std::to_string(fy));
    mouse("mousedown 1");
    // Multiplying before dividing makes the fifth step land exactly on the target: a distance of
    // 103 gives 20, 41, 61, 82, 103.
    for (int step = 1; step <= 5; ++step)
        mouse("mousemove --sync " + std::to_string(fx + (tx - fx) * step / 5) + " " + std::to_string(fy + (ty - fy) * step / 5));
    mouse("mouseup 1");
    game.ask("frame 5");

    const std::string landed = game.ask("object " + cell + "/Children_Money01");
    // The chip is found under the cell and also names it as its parent.
    EXPECT_NE(landed.find("\"parent\":\"" + cell + "\""), std::string::npos) << landed;
    game.ask("quit");
}

}  // namespace
