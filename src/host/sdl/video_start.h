// host/sdl/video_start.h — keeps SDL's video start from doing work nothing here uses.
//
// Call prepare_video_start() before SDL's video starts; it changes the environment only where
// the player set nothing, and only for what a window of this backend never needs:
//
// - The session bus. SDL connects to the desktop's D-Bus session bus when its video starts (to
//   keep the screen saver away while a window is open). With no bus named in the environment
//   and none in the standard place ($XDG_RUNTIME_DIR/bus), libdbus "autolaunches" one: it runs
//   dbus-launch, which starts a dbus-daemon that outlives the game, and the start waits for it.
//   A bus that nobody else can reach is of no use, so an address that cannot connect is named
//   instead: libdbus fails at once and SDL goes on without it. Where a bus exists, nothing
//   changes.
// - The compose table. Opening SDL's input method makes Xlib (or xkbcommon) parse the locale's
//   compose table, thousands of lines, some 9 ms. The compose table turns key sequences into
//   typed text, and the host takes keys only, never typed text, so an empty table is named
//   unless the player named one (XCOMPOSEFILE).
#pragma once

#include <string>

namespace host::sdl {

// The bus address to name when the environment gives none (address unset) and none listens at
// $XDG_RUNTIME_DIR/bus; empty when there is a bus to reach and nothing is to change.
std::string unreachable_bus_address(const char* bus_address, const char* runtime_dir);

// The compose file to name: empty when the player named one.
std::string compose_file_to_name(const char* compose_file);

// Sets DBUS_SESSION_BUS_ADDRESS and XCOMPOSEFILE as the two above say, where they say so.
void prepare_video_start();

}  // namespace host::sdl
