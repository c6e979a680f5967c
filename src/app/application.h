// app/application.h — one run of the game, in any of its modes.
//
// make_host() builds the Host for the options (resources, data dir, seed, log) over a backend,
// and loads the score into V::x so that the score display and every score change agree with
// the save from the first scene on. run() is main() without the argument parsing.
#pragma once

#include <memory>

#include "app/options.h"
#include "host/host.h"

namespace app {

std::unique_ptr<host::Host> make_host(const Options& options, host::Backend backend);
int run(const Options& options);

}  // namespace app
