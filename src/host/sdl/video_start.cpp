#include "host/sdl/video_start.h"

#include <sys/stat.h>

#include <cstdlib>

namespace host::sdl {

std::string unreachable_bus_address(const char* bus_address, const char* runtime_dir) {
    // Set, even empty, the address is the player's choice and stays theirs.
    if (bus_address) return "";
    const std::string standard = runtime_dir && *runtime_dir ? std::string(runtime_dir) + "/bus" : "";
    struct stat found{};
    if (!standard.empty() && ::stat(standard.c_str(), &found) == 0) return "";
    // A socket path that is known not to exist: libdbus's connect fails with nothing started.
    return "unix:path=" + (standard.empty() ? std::string("/nonexistent/jiedai/bus") : standard);
}

std::string compose_file_to_name(const char* compose_file) { return compose_file ? "" : "/dev/null"; }

void prepare_video_start() {
    const std::string address =
        unreachable_bus_address(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (!address.empty()) setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    const std::string compose = compose_file_to_name(std::getenv("XCOMPOSEFILE"));
    if (!compose.empty()) setenv("XCOMPOSEFILE", compose.c_str(), 1);
}

}  // namespace host::sdl
