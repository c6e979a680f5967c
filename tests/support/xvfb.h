// tests/support/xvfb.h — an X server of the test's own for window tests, and the X clients
// (xdotool, a screen grab) run against it.
//
// Xvfb picks a free display itself (-displayfd) and tells its number once it accepts clients,
// so tests running side by side never share a display. Every client runs under `timeout`: a
// window that never appears, or an xdotool that waits on one, fails the test instead of hanging
// it. The server is ended with the object.
//
//   if (!test::installed("Xvfb")) GTEST_SKIP() << ...;
//   test::Xvfb x("1280x720x24");
//   ASSERT_TRUE(x.started());
//   test::Process game({JIEDAI_BINARY, "--control"}, {x.display_variable()});
//   const std::string window = x.game_window();
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/process.h"

namespace test {

// True when `program` is found on PATH.
bool installed(const std::string& program);

class Xvfb {
public:
    // A screen of WIDTHxHEIGHTxDEPTH.
    explicit Xvfb(const std::string& screen);

    // True once the server accepts clients.
    bool started() const { return !display_.empty(); }
    // ":N".
    const std::string& display() const { return display_; }
    // "DISPLAY=:N", for a child's environment.
    std::string display_variable() const { return "DISPLAY=" + display_; }

    // Runs `xdotool ARGS` on this display for at most `seconds`; its output without the
    // trailing newline (its error output is dropped).
    std::string xdotool(const std::string& args, int seconds = 20) const;
    // The game under automation on this display, in `scene`, with its save in `data_dir`: seed 1,
    // no sound device, SDL's software renderer, and `more_env` besides. The save is a returning
    // player's (make_returning_player) unless `first_visit`.
    std::unique_ptr<Process> start_game(const std::string& scene, const std::string& data_dir,
                                        const std::vector<std::string>& more_env = {},
                                        bool first_visit = false) const;
    // The id of the game's window once it appears (the first, should there be several); empty
    // when none appeared in time.
    std::string game_window() const;
    // Runs a shell command line on this display for at most `seconds`; its output likewise.
    std::string run(const std::string& command_line, int seconds = 20) const;

private:
    Process server_;
    std::string display_;
};

}  // namespace test
