// app/application.h — one run of the game, in any of its modes.
//
// make_host() builds the Host for the options (resources, data dir, seed, log) over a backend,
// and loads the score into V::x so that the score display and every score change agree with
// the save from the first scene on. run() is main() without the argument parsing.
//
// A screen is opened with display_options(): they carry the font file the save remembers
// (unless --font names one), so the screen need not look it up again; once the host is made,
// remember_display_font() keeps what the screen found when it differs from what was remembered.
#pragma once

#include <memory>

#include "app/options.h"
#include "host/display.h"
#include "host/host.h"

namespace app {

host::DisplayOptions display_options(const Options& options);
void remember_display_font(host::Host& host, const host::Display& display);
std::unique_ptr<host::Host> make_host(const Options& options, host::Backend backend);

// The screen opens on the calling thread (SDL keeps a window on the thread that made it) while a
// second thread makes the host and decodes the first scene's pictures; once both are done the
// host gets the screen's parts and its log's echo. When the screen does not open, `display` is
// nullptr with *error set, and the host is there with no backend, nothing prepared, no echo.
struct Started {
    std::unique_ptr<host::Display> display;
    std::unique_ptr<host::Host> host;
};
Started start_with_screen(const Options& options, const host::DisplayOptions& screen, std::string* error);
// The game's rule for the keys nothing on the screen takes (Escape: flow/back_key.h).
void bind_keys(host::Host& host);
int run(const Options& options);

}  // namespace app
