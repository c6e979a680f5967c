// The display of a web page: the SDL window drawn on the page's canvas, with the page's own
// frame loop, automation, save notices and screen-reader mirror (web/page.js is the page's side).
//
// The browser calls the frame loop on each of its animation frames (emscripten's main loop, no
// Asyncify): run_frames() hands it over and never returns, the program's stack staying as it is.
// The page tells the game what only the page knows (a save that did not reach the browser's
// storage, a second tab on the same save) as notices, shown like every other notice.
#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "host/display.h"
#include "host/host.h"
#include "host/png_codec.h"
#include "host/sdl/lazy_audio.h"
#include "host/sdl/lazy_video.h"
#include "host/sdl/window.h"
#include "host/web/page_mirror.h"

// clang-format off
EM_JS(char*, page_take_notice, (), {
    const text = Module.jiedaiPage.takeNotice();
    return text ? stringToNewUTF8(text) : 0;
});
EM_JS(void, page_frame_start, (), {
    Module.jiedaiPage.frameStart();
});
EM_JS(void, page_frame_done, (), {
    Module.jiedaiPage.frameDone();
});
EM_JS(void, page_ended, (), {
    Module.jiedaiPage.ended();
});
// clang-format on

namespace host::web {

namespace {

class PageDisplay;
PageDisplay* the_page = nullptr;  // the one display a page has, for the page's calls

double seconds_now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

class PageDisplay : public Display {
public:
    explicit PageDisplay(std::unique_ptr<sdl::SdlWindow> window) : window_(std::move(window)) { the_page = this; }
    ~PageDisplay() override { the_page = nullptr; }

    bool pump(Host& host) override {
        host_ = &host;
        while (char* notice = page_take_notice()) {
            host.notify_player(notice);
            std::free(notice);
        }
        return window_->pump(host);
    }
    void present(const Host& host) override {
        window_->present(host);
        mirror_.update(host);
        page_frame_done();
    }
    bool screenshot(const Host& host, const std::string& path, std::string* error) override {
        return window_->screenshot(host, path, error);
    }
    double now() const override { return seconds_now(); }
    Backend backend() override { return Backend{&images_, &audio_, &video_}; }

    void run_frames(const std::function<bool()>& frame) override {
        frame_ = frame;
        emscripten_set_main_loop_arg(&PageDisplay::step, this, 0, 1);
    }
    void offer_control(std::function<std::string(const std::string&)> answer) override { control_ = std::move(answer); }

    std::string control(const std::string& line) {
        if (!control_) return R"({"ok":false,"error":"the game has not started"})";
        std::string reply = control_(line);
        // Automation moves the game outside the browser's frames: the picture follows at once.
        if (host_) present(*host_);
        return reply;
    }
    void press(ObjectId id) {
        if (host_) PageMirror::press(*host_, id);
    }

private:
    static void step(void* self) {
        auto* page = static_cast<PageDisplay*>(self);
        page_frame_start();
        if (!page->frame_()) {
            emscripten_cancel_main_loop();
            page_ended();
        }
    }

    std::unique_ptr<sdl::SdlWindow> window_;
    PngDecoder images_;
    sdl::LazyAudioDevice audio_;
    sdl::LazyVideoDecoder video_;
    PageMirror mirror_;
    std::function<bool()> frame_;
    std::function<std::string(const std::string&)> control_;
    Host* host_ = nullptr;
};

}  // namespace

}  // namespace host::web

extern "C" {

host::Display* jiedai_open_display(int offscreen, const host::DisplayOptions* options, std::string* error) {
    if (offscreen) {
        *error = "a page has no offscreen display";
        return nullptr;
    }
    host::sdl::ScreenOptions screen{options->width, options->height, options->fullscreen, options->font_path, true};
    auto window = host::sdl::SdlWindow::open(screen, error);
    if (!window) return nullptr;
    return new host::web::PageDisplay(std::move(window));
}

// The page's calls (web/page.js): one line of the control protocol, answered with its JSON line
// (the answer is valid until the next call); a press of a mirrored button.
EMSCRIPTEN_KEEPALIVE const char* jiedai_page_control(const char* line) {
    static std::string reply;
    reply = host::web::the_page ? host::web::the_page->control(line) : R"({"ok":false,"error":"no page"})";
    return reply.c_str();
}

EMSCRIPTEN_KEEPALIVE void jiedai_page_press(unsigned index, unsigned generation) {
    if (host::web::the_page) host::web::the_page->press(host::ObjectId{index, generation});
}

}
