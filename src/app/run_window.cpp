// The window loop: events, one frame of the host at the display's pace, draw.
#include <algorithm>

#include "host/display.h"
#include "app/options.h"
#include "host/host.h"

namespace app {

int run_window(host::Host& host, host::Display& display, const Options& options) {
    // The loop's state travels inside it: a page's display runs it after this call has gone.
    display.run_frames([&host, &display, last = display.now(), frames = 0LL, frame_limit = options.frames]() mutable {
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
