// host/display.h — what an application loop needs from a screen.
//
// The window loop and the automation control talk to a Display: pump() turns the platform's
// events into the host's pointer queue (and keys into actions), present() draws the host's
// scene, screenshot() writes the current frame as PNG. A display also gives the host its
// backend (image decoding, sound, video).
//
// Displays: the SDL window and the SDL offscreen screen (host/sdl/display_sdl.h, built into the
// display module), the page of a web browser (host/web/page_display.h, the same window drawn
// on the page's canvas), and the null display (host/null_display.h), a screen that shows nothing, for
// a run without one.
//
// Opening a screen finds its font face (the one it was given, or the system's); a screen that
// looked the face up says which file it found (font_found()), and the application hands that
// back in the next start's options (remembered_font), so that start opens it without looking
// again while the file is unchanged (host/remembered_font.h).
#pragma once

#include <functional>
#include <string>

#include "host/backend.h"
#include "host/remembered_font.h"

namespace host {

class Host;

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string font_path;  // empty: find the Traditional Chinese face through fontconfig
    RememberedFont remembered_font;  // with font_path empty: what an earlier start found
};

class Display {
public:
    virtual ~Display() = default;
    // Handles pending platform events; false once the player closed the window.
    virtual bool pump(Host& host) = 0;
    virtual void present(const Host& host) = 0;
    virtual bool screenshot(const Host& host, const std::string& png_path, std::string* error) = 0;
    // Seconds since an arbitrary start, for the window loop's frame times.
    virtual double now() const = 0;
    // The decoders and sound device that go with this display; valid while it lives.
    virtual Backend backend() = 0;
    // The face the screen looked up, as it is on disk; empty when it was given a font file or
    // draws no text.
    virtual RememberedFont font_found() const { return {}; }
    // Calls frame() once for every frame the screen shows, until it returns false. A window
    // loops here and returns at the end. A page hands frame() to the browser, which calls it on
    // each of its animation frames, and this returns to nobody: the program's stack stays as it
    // is while the page lives.
    virtual void run_frames(const std::function<bool()>& frame) {
        while (frame()) {
        }
    }
    // Where a platform that brings automation of its own (a page's script) sends its lines: one
    // line of the control protocol in, its answer out. A window has none and ignores it.
    virtual void offer_control(std::function<std::string(const std::string&)> answer) {}
};

}  // namespace host
