#include "host/sdl/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/host.h"
#include "host/save.h"
#include "host/sdl/video_start.h"

namespace host::sdl {

namespace {

constexpr const char* kTitle = "借貸大挑戰";

std::unique_ptr<CjkFont> open_font(const ScreenOptions& options, const RememberedFont& remembered,
                                   std::string* error) {
    try {
        const FontFace face = find_cjk_face(options.font_path, remembered);
        try {
            return std::make_unique<CjkFont>(face);
        } catch (const FontError&) {
            // A remembered file that no longer opens is looked up again, like a moved one.
            if (!options.font_path.empty() || remembered.empty() || face.file != remembered.file) throw;
            return std::make_unique<CjkFont>(find_cjk_face(options.font_path));
        }
    } catch (const FontError& e) {
        *error = e.what();
        return nullptr;
    }
}

// Frames from the software renderer go straight to the window, not through a hidden OpenGL
// texture, unless the player asked otherwise.
void prefer_plain_framebuffer() {
    if (!std::getenv("SDL_FRAMEBUFFER_ACCELERATION")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

// True when the renderer is OpenGL drawn by the CPU (Mesa's llvmpipe and friends, as under Xvfb
// or in a virtual machine): there SDL's own software renderer draws a frame of this game with a
// tenth of the CPU time and shows the first frame sooner.
bool emulated_opengl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kRenderer = 0x1F01;  // GL_RENDERER
    const char* name = get_string ? reinterpret_cast<const char*>(get_string(kRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, soft)) return true;
    return false;
}

// With no display SDL falls back to its invisible "offscreen" video driver: a window there
// would run unseen forever. It counts only when asked for by name (SDL_VIDEODRIVER).
bool real_display_or_asked() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return !invisible || std::getenv("SDL_VIDEODRIVER");
}

// SDL_RENDER_DRIVER names the renderer the player wants; set but empty, it names none.
bool renderer_forced() {
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    return driver && *driver;
}

// Without a GPU render node any OpenGL would be drawn by the CPU: the software renderer is
// taken at once, and OpenGL is never loaded (trying it first costs some 40 ms and keeps Mesa
// mapped for the whole run).
bool has_gpu_render_node(const std::filesystem::path& dri = "/dev/dri") {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dri, ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
}

SDL_Renderer* software_renderer(SDL_Window* window) {
    prefer_plain_framebuffer();
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* make_renderer(SDL_Window* window) {
    if (renderer_forced()) return SDL_CreateRenderer(window, -1, 0);
    if (!has_gpu_render_node()) return software_renderer(window);
    // A render node can still end in emulated OpenGL (Xvfb on a machine with a GPU).
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer && emulated_opengl(renderer)) {
        SDL_DestroyRenderer(renderer);
        renderer = software_renderer(window);
    }
    return renderer;
}

}  // namespace

std::string key_name(SDL_Keycode code, Uint16 modifiers) {
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, char('0' + (code - SDLK_0)));
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return std::string(1, char('1' + (code - SDLK_KP_1)));
    if (code == SDLK_KP_0) return "0";
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, char('A' + (code - SDLK_a)));
    switch (code) {
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_TAB: return (modifiers & KMOD_SHIFT) ? "ShiftTab" : "Tab";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "Enter";
    case SDLK_SPACE: return "Space";
    case SDLK_BACKSPACE: return "Backspace";
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "Escape";
    default: return "";
    }
}

// ---------------------------------------------------------------------------------------------

Screen::~Screen() { release(); }

void Screen::attach(SDL_Renderer* renderer, std::unique_ptr<CjkFont> font, const ScreenOptions& options) {
    if (options.font_path.empty()) font_found_ = remember_font(font->face().file, font->face().index, font->face().family);
    renderer_ = renderer;
    font_ = std::move(font);
    canvas_ = std::make_unique<SdlCanvas>(renderer_, *font_);
    painter_ = std::make_unique<FramePainter>(*canvas_);
}

void Screen::release() {
    painter_.reset();
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    font_.reset();
}

// A frame drawn outside present() leaves the target holding a picture other than the one
// shown: the next present() draws whole.
void Screen::draw(const Host& host) {
    frame_.record(host);
    painter_->paint(frame_, nullptr);
    redraw_next();
}

bool Screen::draw_if_changed(const Host& host) {
    frame_.record(host);
    if (frame_ == shown_) return false;
    painter_->paint(frame_, shown_.size() ? &shown_ : nullptr);
    std::swap(frame_, shown_);
    ++frames_shown_;
    return true;
}

bool Screen::screenshot(const Host& host, const std::string& png_path, std::string* error) {
    draw(host);
    return canvas_->write_png(png_path, error);
}

std::string Screen::renderer_name() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(renderer_, &info) == 0 && info.name ? info.name : "unknown";
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<SdlWindow> SdlWindow::open(const ScreenOptions& options, std::string* error,
                                           const RememberedFont& remembered) {
    auto font = open_font(options, remembered, error);
    if (!font) return nullptr;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    if (const char* driver = std::getenv("SDL_RENDER_DRIVER"); driver && std::strcmp(driver, "software") == 0)
        prefer_plain_framebuffer();
    prepare_video_start();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    if (!real_display_or_asked()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *error = "no display to open a window on (set DISPLAY, or run with --headless)";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->options_ = options;
    const Uint32 flags = SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    SDL_Renderer* renderer = w->window_ ? make_renderer(w->window_) : nullptr;
    if (!renderer) {
        *error = std::string("cannot open the window: ") + SDL_GetError();
        return nullptr;
    }
    w->attach(renderer, std::move(font), options);
    w->pointer_.map_through(&w->canvas());
    return w;
}

SdlWindow::~SdlWindow() {
    pointer_.map_through(nullptr);
    release();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::pump(Host& host) {
    if (!keys_bound_) {
        keys_bound_ = true;
        // The window comes back as the player left it: at the size it was given, and full
        // screen when the settings (or the command line) say so.
        int w = host.settings().get_int("window_width"), h = host.settings().get_int("window_height");
        portrait_screen_ = on_portrait_screen();
        // A size kept from a screen of the other shape (a tablet's upright window, brought to a
        // wide monitor) would open small and letterboxed there: such a window starts afresh.
        const bool remembered = w >= 320 && h >= 240 && w <= 16384 && h <= 16384 && (h > w) == portrait_screen_;
        if (!remembered) SDL_GetWindowSize(window_, &w, &h);
        if (!options_.page) fit_to_screen(w, h, !remembered && host.portrait_turn_wanted());
        if (options_.fullscreen) host.set_fullscreen_wanted(true);
    }
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // A lost target (a reset graphics device) is drawn again along with the window.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
            redraw_next();
        // Moved to another screen, or the screen itself turned.
        if (e.type == SDL_WINDOWEVENT || e.type == SDL_DISPLAYEVENT) portrait_screen_ = on_portrait_screen();
        if (pointer_.handle(e, host)) continue;
        // A wheel's steps reach the scene as keys, so a list scrolls by them as by ↑ and ↓.
        if (e.type == SDL_MOUSEWHEEL && e.wheel.y != 0) {
            const int up = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            host.queue_key(up > 0 ? "WheelUp" : "WheelDown");
        }
        if (e.type == SDL_QUIT) open = false;
        else if (e.type == SDL_KEYDOWN) key(e.key, host);
        else if (e.type == SDL_TEXTINPUT) host.queue_text(e.text.text);
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            remember_size(host, e.window.data1, e.window.data2);
    }
    follow_fullscreen_wish(host);
    follow_turn_wish(host);
    if (canvas().turn_refused() && !told_turn_refused_) {
        told_turn_refused_ = true;
        host.notify_player("無法旋轉畫面：直向視窗中的畫面會維持直立、較小");
    }
    return open;
}

void SdlWindow::key(const SDL_KeyboardEvent& key, Host& host) {
    if (key.repeat) return;
    if (key.keysym.sym == SDLK_F11) {
        host.toggle_fullscreen_by_player();
        return;
    }
    if (std::string name = key_name(key.keysym.sym, key.keysym.mod); !name.empty()) host.queue_key(name);
}

void SdlWindow::follow_fullscreen_wish(Host& host) {
    if (host.fullscreen_wanted() == fullscreen_applied_) return;
    fullscreen_applied_ = host.fullscreen_wanted();
    cover_display(fullscreen_applied_);
}

// The canvas turns only on a screen that is itself taller than wide (a tablet or phone held
// upright, a monitor turned on its side), where the player reads it by turning the screen; a
// window made tall on a wide screen keeps its picture upright, since that screen cannot turn.
void SdlWindow::follow_turn_wish(const Host& host) {
    const bool turn = host.portrait_turn_wanted() && portrait_screen_;
    if (turn == canvas().turn_portrait()) return;
    canvas().set_turn_portrait(turn);
    redraw_next();
}

bool SdlWindow::on_portrait_screen() const {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) return false;
    return display.h > display.w;
}

// The first window, and one remembered from a larger screen, fits the screen it opens on: on a
// screen taller than wide, where the canvas turns, a first window takes the whole usable area
// (the turned canvas at its largest); otherwise the window keeps its shape, made smaller only
// where the screen is too small for it.
void SdlWindow::fit_to_screen(int width, int height, bool first_on_portrait) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window_), &usable) != 0 || usable.w <= 0 ||
        usable.h <= 0) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    if (first_on_portrait && portrait_screen_) {
        SDL_SetWindowPosition(window_, usable.x, usable.y);
        SDL_SetWindowSize(window_, usable.w, usable.h);
        return;
    }
    const double k = std::min({1.0, double(usable.w) / width, double(usable.h) / height});
    SDL_SetWindowSize(window_, std::max(1, int(width * k)), std::max(1, int(height * k)));
    if (k < 1.0) SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

// Full screen is the desktop's own mode with the window covering the whole display, borderless.
// The window really takes that size, with or without a window manager to ask, so the canvas
// always follows the size the window has (asking for a full-screen state instead leaves the
// window at its old size wherever nothing answers, and the picture garbled).
void SdlWindow::cover_display(bool on) {
    if (options_.page) {
        // The browser's full screen, asked for at the player's next press (a page may enter
        // full screen only from the player's own input).
        SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        redraw_next();
        return;
    }
    if (on) {
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_Rect display{};
        SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, display.x, display.y);
        SDL_SetWindowSize(window_, display.w, display.h);
    } else {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    redraw_next();
}

void SdlWindow::remember_size(Host& host, int width, int height) {
    if (options_.page || fullscreen_applied_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED)) return;
    if (width < 320 || height < 240) return;
    host.settings().set_int("window_width", width);
    host.settings().set_int("window_height", height);
}

void SdlWindow::present(const Host& host) {
    const bool changed = draw_if_changed(host);
    if (!options_.page) pace();
    if (changed) SDL_RenderPresent(renderer_);
}

void SdlWindow::pace() {
    const Uint64 step = SDL_GetPerformanceFrequency() / 60;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (now < next_present_) {
        SDL_Delay(Uint32((next_present_ - now) * 1000 / SDL_GetPerformanceFrequency()));
        next_present_ += step;
    } else {
        next_present_ = now + step;
    }
}

// ---------------------------------------------------------------------------------------------

std::unique_ptr<SdlOffscreen> SdlOffscreen::open(const ScreenOptions& options, std::string* error,
                                                 const RememberedFont& remembered) {
    auto font = open_font(options, remembered, error);
    if (!font) return nullptr;
    std::unique_ptr<SdlOffscreen> s(new SdlOffscreen());
    s->surface_ = SDL_CreateRGBSurfaceWithFormat(0, options.width, options.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = s->surface_ ? SDL_CreateSoftwareRenderer(s->surface_) : nullptr;
    if (!renderer) {
        *error = std::string("cannot render offscreen: ") + SDL_GetError();
        return nullptr;
    }
    s->attach(renderer, std::move(font), options);
    return s;
}

SdlOffscreen::~SdlOffscreen() {
    release();
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlOffscreen::present(const Host& host) {
    if (draw_if_changed(host)) SDL_RenderPresent(renderer_);
}

}  // namespace host::sdl
