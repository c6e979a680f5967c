#include "app/application.h"

#include <future>
#include <iostream>
#include <memory>

#include "app/content_check.h"
#include "classroom/assigned_content.h"
#include "app/control.h"
#include "app/new_content.h"
#include "host/display.h"
#include "app/display_loader.h"
#include "classroom/class_link.h"
#include "classroom/students.h"
#include "flow/back_key.h"
#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/checks.h"
#include "host/null_display.h"
#include "host/png_codec.h"
#include "host/save.h"
#include "learn/learning.h"
#include "tables/check.h"

namespace app {

namespace {
constexpr const char* kRememberedFont = "font_face";
}  // namespace

host::DisplayOptions display_options(const Options& options) {
    host::DisplayOptions d;
    d.fullscreen = options.fullscreen;
    d.font_path = options.font;
    if (options.font.empty())
        d.remembered_font =
            host::RememberedFont::from_text(host::Save::peek_text(options.data_dir, kRememberedFont));
    return d;
}

void remember_display_font(host::Host& host, const host::Display& display) {
    const std::string found = display.font_found().as_text();
    // An empty result keeps the remembered font, and an unchanged one causes no write.
    if (!found.empty() && found != host.settings().get_text(kRememberedFont))
        host.settings().set_text(kRememberedFont, found);
}

int run_window(host::Host& host, host::Display& display, const Options& options);

namespace {
// A teacher's folder holding entries the game will not read (a link leading out, a pipe, a
// table beside ExcelData/) is told once on screen; the log names each one.
void tell_content_notices(host::Host& host, const Options& options) {
    if (options.content.empty()) return;
    const std::vector<ContentNotice> notices = content_notices(options.resources, options.content);
    if (notices.empty()) return;
    for (const ContentNotice& n : notices) host.log().line("content: " + n.entry.string() + " " + n.message());
    const std::string first = std::filesystem::path(notices.front().entry).lexically_relative(options.content).generic_string();
    host.notify_player("內容資料夾裡有 " + std::to_string(notices.size()) + " 個項目遊戲不會讀取（" +
                       (first.empty() || first == "." ? std::string("整個資料夾") : first) +
                       "），請用 jiedai check --content 檢查");
}
}  // namespace

void bind_keys(host::Host& host) {
    // Escape reaches the back rule only when no part of the scene (a dialog's close button,
    // the pause menu, a settings page) took it first.
    host.on_unhandled_key([](const std::string& key) {
        if (key == "Escape") flow::press_back();
    });
}

namespace {
std::unique_ptr<host::Host> make_host_echoing(const Options& options, host::Backend backend, bool echo) {
    host::HostConfig config;
    config.resources_root = options.resources;
    config.content_root = options.content;
    config.data_dir = options.data_dir;
    config.save_dir = classroom::folder_at_start(options.data_dir);
    config.seed = options.seed;
    config.log_file = options.log_file;
    config.wall_clock = options.now;
    config.log_to_stderr = echo;
    config.watched = !options.headless;
    auto h = std::make_unique<host::Host>(config, backend);
    learn::history();  // read at the start, not in a stage's first frame
    classroom::start();
    classroom::set_content_checker([resources = options.resources](const std::filesystem::path& content) {
        return check_set_in_game(resources, content);
    });
    flow::load_score_at_startup();
    flow::apply_player_settings();
    tell_content_notices(*h, options);
    bind_keys(*h);
    return h;
}

// The browser's page has one thread: there the host is made when it is asked for, after the
// screen, as everywhere before the two overlapped.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr std::launch kBesideTheScreen = std::launch::deferred;
#else
constexpr std::launch kBesideTheScreen = std::launch::async;
#endif
}  // namespace

std::unique_ptr<host::Host> make_host(const Options& options, host::Backend backend) {
    return make_host_echoing(options, backend, !options.control);
}

Started start_with_screen(const Options& options, const host::DisplayOptions& screen, std::string* error) {
    // The module's sixty-odd libraries are mapped first, alone: page faults beside that many
    // mappings wait on the kernel and cost more CPU than they save. SDL's start and the window
    // then mostly wait on the display server, which is when the host is made.
    std::string module_error;
    const bool module = load_display_module(&module_error);
    // The host, its save and the first scene's pictures need nothing of the screen. Until the
    // join below only that thread touches the host, and the save's connection with it.
    std::future<std::unique_ptr<host::Host>> making = std::async(kBesideTheScreen, [&options] {
        host::PngDecoder pictures;
        auto h = make_host_echoing(options, host::Backend{}, false);
        h->prepare_pictures(options.scene, pictures);
        return h;
    });
    Started started;
    if (module) started.display = load_display(options.headless, screen, error);
    else *error = module_error;
    started.host = making.get();
    if (!started.display) {
        // The pictures were decoded for a screen that is not there.
        started.host->forget_prepared_pictures();
        return started;
    }
    started.host->use_backend(started.display->backend());
    if (!options.control) started.host->log().echo_to_stderr_from_the_start();
    return started;
}

namespace {
int run_headless(host::Host& host, long long frames) {
    for (long long n = 0; n < frames && !host.quit_requested(); ++n) host.frame(host::Host::kHeadlessStep);
    return 0;
}
}  // namespace

int run(const Options& options) {
    if (!options.new_content.empty()) return write_new_content(options.resources, options.new_content, std::cout);
    if (options.check) {
        std::string summary;
        int problems = 0;
        if (options.content.empty()) {
            host::CheckReport report(std::cout);
            problems = host::run_checks(options.resources, report);
            report.flush();
            summary = tables::passed_summary(options.resources, report);
        } else {
            problems = check_with_content(options.resources, options.content, std::cout, &summary);
        }
        std::cout << (problems == 0 ? summary
                                    : "共 " + std::to_string(problems) + " 個問題；請依上面所列的檔案與列數修改，再檢查一次")
                  << '\n';
        return problems == 0 ? 0 : 1;
    }
    // A headless run without control needs no screen at all.
    const bool wants_display = options.control || !options.headless;
    std::unique_ptr<host::Display> display;
    std::unique_ptr<host::Host> host;
    if (wants_display) {
        std::string error;
        Started started = start_with_screen(options, display_options(options), &error);
        host = std::move(started.host);
        display = std::move(started.display);
        if (!display) {
            std::cerr << "jiedai: " << (options.headless ? "no offscreen display" : "no window") << ": " << error << '\n';
            if (!options.headless) return 1;
            display = std::make_unique<host::NullDisplay>();
            host->use_backend(display->backend());
        }
    } else {
        display = std::make_unique<host::NullDisplay>();
        host = make_host(options, display->backend());
    }
    remember_display_font(*host, *display);
    if (!host->scene_exists(options.scene)) {
        std::cerr << "jiedai: no scene named " << options.scene << '\n';
        return 2;
    }
    if (!host->load_now(options.scene)) {
        const auto& failures = host->log().failures();
        std::cerr << "jiedai: scene " << options.scene << " cannot be loaded"
                  << (failures.empty() ? "" : ": " + failures.back().what) << '\n';
        return 2;
    }
    if (options.control) return Control(*host, *display).serve(std::cin, std::cout);
    if (options.headless) return run_headless(*host, options.frames.value_or(600));
    // A screen whose platform brings automation of its own (a page's script) answers it
    // between frames; "quit" ends the loop as closing the window does. The control lives in
    // the answer itself, since a page's display keeps answering after this call has gone.
    auto control = std::make_shared<Control>(*host, *display);
    display->offer_control([control, &host = *host](const std::string& line) {
        bool quit = false;
        std::string reply = control->answer(line, &quit);
        if (quit) host.quit();
        return reply;
    });
    return run_window(*host, *display, options);
}

}  // namespace app
