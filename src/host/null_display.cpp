/*
 * Refuses every screenshot with a message in *error, which must not be null, and tells time by a
 * monotonic clock.
 */
#include "host/null_display.h"

#include <chrono>

namespace host {

bool NullDisplay::screenshot(const Host&, const std::string&, std::string* error) {
    *error = "no display to take a screenshot from";
    return false;
}

double NullDisplay::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace host
