// The SDL displays: a window for play, an offscreen surface for headless screenshots.
//
// A window comes with the whole SDL backend (pictures, sound, video; the video decoder loads
// with the first clip). The offscreen display
// decodes pictures and video for real, so that its screenshots show them, but keeps the null
// sound device: a headless run never touches a sound card, and its voices follow host time
// exactly as in every other headless run.
#include "host/sdl/display_sdl.h"

#include <chrono>

#include "host/null_backend.h"
#include "host/png_codec.h"
#include "host/sdl/lazy_audio.h"
#include "host/sdl/lazy_video.h"
#include "host/sdl/window.h"

namespace host::sdl {

namespace {

ScreenOptions screen_options(const DisplayOptions& o) {
    return ScreenOptions{o.width, o.height, o.fullscreen, o.font_path};
}

double seconds_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class WindowDisplay : public Display, public TextPreparer {
public:
    explicit WindowDisplay(std::unique_ptr<SdlWindow> window)
        : window_(std::move(window)) {}
    bool pump(Host& host) override { return window_->pump(host); }
    void present(const Host& host) override { window_->present(host); }
    bool screenshot(const Host& host, const std::string& path, std::string* error) override {
        return window_->screenshot(host, path, error);
    }
    double now() const override { return seconds_now(); }
    Backend backend() override { return Backend{&images_, &audio_, &video_, this}; }
    RememberedFont font_found() const override { return window_->font_found(); }
    void prepare_text(const std::string& utf8, Rect box, float size, Colour colour) override {
        window_->canvas().prepare_text(utf8, box, size, colour);
    }

private:
    std::unique_ptr<SdlWindow> window_;
    PngDecoder images_;
    LazyAudioDevice audio_;
    LazyVideoDecoder video_;
};

class OffscreenDisplay : public Display, public TextPreparer {
public:
    explicit OffscreenDisplay(std::unique_ptr<SdlOffscreen> screen)
        : screen_(std::move(screen)) {}
    bool pump(Host&) override { return true; }
    void present(const Host& host) override { screen_->present(host); }
    bool screenshot(const Host& host, const std::string& path, std::string* error) override {
        return screen_->screenshot(host, path, error);
    }
    double now() const override { return seconds_now(); }
    Backend backend() override { return Backend{&images_, &audio_, &video_, this}; }
    RememberedFont font_found() const override { return screen_->font_found(); }
    void prepare_text(const std::string& utf8, Rect box, float size, Colour colour) override {
        screen_->canvas().prepare_text(utf8, box, size, colour);
    }

private:
    std::unique_ptr<SdlOffscreen> screen_;
    PngDecoder images_;
    NullAudioDevice audio_;
    LazyVideoDecoder video_;
};

}  // namespace

std::unique_ptr<Display> open_window(const DisplayOptions& options, std::string* error) {
    auto window = SdlWindow::open(screen_options(options), error, options.remembered_font);
    if (!window) return nullptr;
    return std::make_unique<WindowDisplay>(std::move(window));
}

std::unique_ptr<Display> open_offscreen(const DisplayOptions& options, std::string* error) {
    auto screen = SdlOffscreen::open(screen_options(options), error, options.remembered_font);
    if (!screen) return nullptr;
    return std::make_unique<OffscreenDisplay>(std::move(screen));
}

}  // namespace host::sdl
