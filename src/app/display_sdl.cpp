// The SDL displays: a window for play, an offscreen surface for headless screenshots.
//
// A window comes with the whole SDL backend (pictures, sound, video; the video decoder loads
// with the first clip). The offscreen display
// decodes pictures and video for real, so that its screenshots show them, but keeps the null
// sound device: a headless run never touches a sound card, and its voices follow host time
// exactly as in every other headless run.
#include <chrono>

#include "app/display.h"
#include "host/null_backend.h"
#include "host/sdl/audio_device.h"
#include "host/sdl/image_decoder.h"
#include "host/sdl/lazy_video.h"
#include "host/sdl/window.h"

namespace app {

namespace {

host::sdl::ScreenOptions screen_options(const DisplayOptions& o) {
    return host::sdl::ScreenOptions{o.width, o.height, o.fullscreen, o.font_path, o.back_scene, o.first_scene};
}

double seconds_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class WindowDisplay : public Display {
public:
    explicit WindowDisplay(std::unique_ptr<host::sdl::SdlWindow> window)
        : window_(std::move(window)) {}
    bool pump(host::Host& host) override { return window_->pump(host); }
    void present(const host::Host& host) override { window_->present(host); }
    bool screenshot(const host::Host& host, const std::string& path, std::string* error) override {
        return window_->screenshot(host, path, error);
    }
    double now() const override { return seconds_now(); }
    host::Backend backend() override { return host::Backend{&images_, &audio_, &video_}; }

private:
    std::unique_ptr<host::sdl::SdlWindow> window_;
    host::sdl::SdlImageDecoder images_;
    host::sdl::SdlAudioDevice audio_;
    host::sdl::LazyVideoDecoder video_;
};

class OffscreenDisplay : public Display {
public:
    explicit OffscreenDisplay(std::unique_ptr<host::sdl::SdlOffscreen> screen)
        : screen_(std::move(screen)) {}
    bool pump(host::Host&) override { return true; }
    void present(const host::Host& host) override { screen_->present(host); }
    bool screenshot(const host::Host& host, const std::string& path, std::string* error) override {
        return screen_->screenshot(host, path, error);
    }
    double now() const override { return seconds_now(); }
    host::Backend backend() override { return host::Backend{&images_, &audio_, &video_}; }

private:
    std::unique_ptr<host::sdl::SdlOffscreen> screen_;
    host::sdl::SdlImageDecoder images_;
    host::NullAudioDevice audio_;
    host::sdl::LazyVideoDecoder video_;
};

}  // namespace

std::unique_ptr<Display> open_window(const DisplayOptions& options, std::string* error) {
    auto window = host::sdl::SdlWindow::open(screen_options(options), error);
    if (!window) return nullptr;
    return std::make_unique<WindowDisplay>(std::move(window));
}

std::unique_ptr<Display> open_offscreen(const DisplayOptions& options, std::string* error) {
    auto screen = host::sdl::SdlOffscreen::open(screen_options(options), error);
    if (!screen) return nullptr;
    return std::make_unique<OffscreenDisplay>(std::move(screen));
}

}  // namespace app
