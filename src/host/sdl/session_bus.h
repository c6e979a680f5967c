// host/sdl/session_bus.h — keeps SDL's video start from launching a message bus of its own.
//
// SDL connects to the desktop's D-Bus session bus when its video starts (to keep the screen
// saver away while the game runs). With no bus named in the environment and none in the
// standard place, libdbus "autolaunches" one: it runs dbus-launch, which starts a dbus-daemon
// that outlives the game, and the start waits for it (some 10 ms; longer where dbus-launch is
// installed). Nothing the game does needs a bus that nobody else can reach, so when there is
// none, point_at_no_session_bus() names a bus address that cannot connect before SDL starts:
// libdbus fails at once, SDL goes on without it. Where a bus exists, nothing changes.
#pragma once

#include <string>

namespace host::sdl {

// The address to name when the environment gives no session bus (address unset) and none
// listens at $XDG_RUNTIME_DIR/bus; empty when there is a bus to reach and nothing is to change.
std::string unreachable_bus_address(const char* bus_address, const char* runtime_dir);

// Sets DBUS_SESSION_BUS_ADDRESS to unreachable_bus_address() of the environment, when not empty.
void point_at_no_session_bus();

}  // namespace host::sdl
