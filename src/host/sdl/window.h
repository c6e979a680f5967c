// host/sdl/window.h — the game's screen: a window, or the same drawing with no window.
//
// SdlWindow opens a resizable window titled "借貸大挑戰" (or desktop full screen), with the
// renderer chosen as README.md ("Choosing a renderer") says, and turns the window's events into
// the host's input: the pointer (pointer_input.h) and the keys by name (key_name()), Escape
// included (what it does where the scene does not take it is the game's, Host::on_unhandled_key);
// F11 turns full screen on and off (Host::toggle_fullscreen_by_player, which the game
// keeps in its settings). The window follows the host's full-screen wish and its wish to turn
// the canvas on a window taller than wide (renderer.h), and a window the player resizes keeps its size in the settings "window_width" and
// "window_height". SdlOffscreen draws into a memory surface
// with the software renderer and needs no display at all. Both draw a frame of the host with
// present() and write it as PNG with screenshot(). present() draws and shows a frame only when
// its picture differs from the one on screen (host/draw_list.h), and then, where the renderer
// keeps the last frame's pixels, only where it differs (frame_painter.h); the window still
// keeps the frames 1/60 s apart when it shows nothing new.
//
// open() returns nullptr with *error set when the font, the display or the renderer is missing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "host/draw_list.h"
#include "host/remembered_font.h"
#include "host/sdl/font.h"
#include "host/sdl/frame_painter.h"
#include "host/sdl/pointer_input.h"
#include "host/sdl/renderer.h"

namespace host {
class Host;
}

namespace host::sdl {

struct ScreenOptions {
    int width = 1280;   // window (or offscreen surface) size in pixels
    int height = 720;
    bool fullscreen = false;
    std::string font_path;  // empty: fontconfig
    // The window is a web page's canvas: the page gives it its size (and follows the browser
    // window), the browser's own full screen covers the display, and the browser's animation
    // frames pace it.
    bool page = false;
};

// What a window and an offscreen surface share: the font, the renderer and the canvas on it.
class Screen {
public:
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Draws the host's scene into the renderer's target, without showing it.
    void draw(const Host& host);
    // The next present() draws and shows the frame even if its picture is the one on screen
    // (the window was uncovered, resized, or went full screen).
    void redraw_next() { shown_.clear(); }
    // Frames drawn and shown by present() so far (the others showed nothing new).
    std::uint64_t frames_shown() const { return frames_shown_; }
    virtual void present(const Host& host) = 0;
    // Draws the current frame again and writes it as PNG.
    bool screenshot(const Host& host, const std::string& png_path, std::string* error);

    SdlCanvas& canvas() { return *canvas_; }
    // Off: present() draws every changed frame whole instead of only where it changed.
    void set_partial_frames(bool on) { painter_->set_partial(on); }
    const FramePainter& painter() const { return *painter_; }
    std::string renderer_name() const;
    // The face this screen looked up (no font_path given), as it is on disk; else empty.
    const RememberedFont& font_found() const { return font_found_; }

protected:
    Screen() = default;
    // Takes the renderer and makes the canvas on it.
    void attach(SDL_Renderer* renderer, std::unique_ptr<CjkFont> font, const ScreenOptions& options);
    // Frees the canvas, the renderer and the font, in that order; the window or surface they
    // draw into must still exist.
    void release();
    // Records the host's frame and draws it into the target when its picture differs from the
    // one shown; false when nothing needs to be shown.
    bool draw_if_changed(const Host& host);
    SDL_Renderer* renderer_ = nullptr;

private:
    DrawList frame_;  // the frame being drawn
    DrawList shown_;  // the picture last shown (emptied when the screen must be drawn again)
    std::uint64_t frames_shown_ = 0;
    RememberedFont font_found_;
    std::unique_ptr<CjkFont> font_;
    std::unique_ptr<SdlCanvas> canvas_;
    std::unique_ptr<FramePainter> painter_;
};

class SdlWindow : public Screen {
public:
    // remembered: the face an earlier start looked up, opened instead while its file is unchanged.
    static std::unique_ptr<SdlWindow> open(const ScreenOptions& options, std::string* error,
                                           const RememberedFont& remembered = {});
    ~SdlWindow() override;

    // Handles pending events; false once the player closed the window.
    bool pump(Host& host);
    void present(const Host& host) override;
    SDL_Window* window() const { return window_; }

private:
    SdlWindow() = default;
    void key(const SDL_KeyboardEvent& key, Host& host);
    void follow_fullscreen_wish(Host& host);
    void follow_turn_wish(const Host& host);
    void cover_display(bool on);
    void fit_to_screen(int width, int height, bool first_on_portrait);
    bool on_portrait_screen() const;
    void remember_size(Host& host, int width, int height);

    // Holds presents at least a 60th of a second apart where nothing waits for the display
    // (Xvfb, most software set-ups), so the game does not spin a core drawing unseen frames.
    void pace();

    SDL_Window* window_ = nullptr;
    ScreenOptions options_;
    PointerInput pointer_;
    Uint64 next_present_ = 0;
    bool keys_bound_ = false;
    bool fullscreen_applied_ = false;
    bool told_turn_refused_ = false;
    bool portrait_screen_ = false;  // the screen the window is on is taller than wide
    SDL_Rect windowed_{0, 0, 0, 0};  // where the window was before it covered the display
};

class SdlOffscreen : public Screen {
public:
    static std::unique_ptr<SdlOffscreen> open(const ScreenOptions& options, std::string* error,
                                              const RememberedFont& remembered = {});
    ~SdlOffscreen() override;
    void present(const Host& host) override;
    // What the surface holds: the frame last drawn.
    const SDL_Surface* surface() const { return surface_; }

private:
    SdlOffscreen() = default;
    SDL_Surface* surface_ = nullptr;
};

// The host's name of a key ("1", "A", "Left", "Tab", "ShiftTab", "Enter", "Space", "Escape"),
// or empty for a key the game has no use for.
std::string key_name(SDL_Keycode code, Uint16 modifiers);


}  // namespace host::sdl
