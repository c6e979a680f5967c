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
// The game's rule for the keys nothing on the screen takes (Escape: flow/back_key.h).
void bind_keys(host::Host& host);
int run(const Options& options);

}  // namespace app
