// The window loop: events, one frame of the host at the display's pace, draw.
#include <algorithm>

#include "host/display.h"
#include "app/options.h"
#include "host/host.h"

namespace app {

int run_window(host::Host& host, host::Display& display, const Options& options) {
    double last = display.now();
    long long frames = 0;
    while (!host.quit_requested() && display.pump(host)) {
        const double now = display.now();
        // A stall (a dragged window, a debugger) must not fire a burst of countdown ticks.
        const double dt = std::clamp(now - last, 0.0, 0.1);
        last = now;
        host.frame(dt);
        display.present(host);
        if (options.frames && ++frames >= *options.frames) break;
    }
    return 0;
}

}  // namespace app
