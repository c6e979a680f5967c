// The window loop: events, one frame of the host at the display's pace, draw.
#include <algorithm>
#include <optional>

#include "host/display.h"
#include "app/options.h"
#include "host/host.h"

namespace app {

int run_window(host::Host& host, host::Display& display, const Options& options) {
    double last = display.now();
    long long frames = 0;
    const std::optional<long long> frame_limit = options.frames;
    display.run_frames([&] {
        if (host.quit_requested() || !display.pump(host)) return false;
        const double now = display.now();
        // A stall (a dragged window, a hidden tab, a debugger) must not fire a burst of
        // countdown ticks.
        const double dt = std::clamp(now - last, 0.0, 0.1);
        last = now;
        host.frame(dt);
        display.present(host);
        return !(frame_limit && ++frames >= *frame_limit);
    });
    return 0;
}

}  // namespace app
