// app/display.h — what the application loop needs from a screen.
//
// The window loop and the automation control talk to a Display: pump() turns the platform's
// events into the host's pointer queue (and keys into actions), present() draws the host's
// scene, screenshot() writes the current frame as PNG. open_window() gives the SDL window;
// open_offscreen() gives a display that renders without a window (headless screenshots). Either
// returns nullptr with *error set when it cannot open; the caller then runs without a screen.
// A display also gives the host its backend (image decoding, sound, video); without a display
// the host runs on the null backend.
#pragma once

#include <memory>
#include <string>

#include "host/backend.h"

namespace host {
class Host;
}

namespace app {

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string font_path;  // empty: find the Traditional Chinese face through fontconfig
    std::string back_scene;   // where Escape leads (empty: nowhere)
    std::string first_scene;  // where Escape does nothing
};

class Display {
public:
    virtual ~Display() = default;
    // Handles pending platform events; false once the player closed the window.
    virtual bool pump(host::Host& host) = 0;
    virtual void present(const host::Host& host) = 0;
    virtual bool screenshot(const host::Host& host, const std::string& png_path, std::string* error) = 0;
    // Seconds since an arbitrary start, for the window loop's frame times.
    virtual double now() const = 0;
    // The decoders and sound device that go with this display; valid while it lives.
    virtual host::Backend backend() = 0;
};

std::unique_ptr<Display> open_window(const DisplayOptions& options, std::string* error);
std::unique_ptr<Display> open_offscreen(const DisplayOptions& options, std::string* error);

}  // namespace app
