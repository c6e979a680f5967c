#include "app/application.h"

#include <iostream>

#include "app/content_check.h"
#include "app/control.h"
#include "host/display.h"
#include "app/display_loader.h"
#include "flow/back_key.h"
#include "flow/counters.h"
#include "flow/player_settings.h"
#include "host/checks.h"
#include "host/null_display.h"
#include "host/save.h"
#include "learn/learning.h"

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
    if (!found.empty() && found != host.settings().get_text(kRememberedFont))
        host.settings().set_text(kRememberedFont, found);
}

int run_window(host::Host& host, host::Display& display, const Options& options);

void bind_keys(host::Host& host) {
    // Escape reaches the back rule only when no part of the scene (a dialog's close button,
    // the pause menu, a settings page) took it first.
    host.on_unhandled_key([](const std::string& key) {
        if (key == "Escape") flow::press_back();
    });
}

std::unique_ptr<host::Host> make_host(const Options& options, host::Backend backend) {
    host::HostConfig config;
    config.resources_root = options.resources;
    config.content_root = options.content;
    config.data_dir = options.data_dir;
    config.seed = options.seed;
    config.log_file = options.log_file;
    config.wall_clock = options.now;
    config.log_to_stderr = !options.control;
    auto h = std::make_unique<host::Host>(config, backend);
    learn::history();  // read at the start, not in a stage's first frame
    flow::load_score_at_startup();
    flow::apply_player_settings();
    bind_keys(*h);
    return h;
}

namespace {
std::unique_ptr<host::Display> open_display(const Options& options) {
    std::string error;
    auto display = load_display(options.headless, display_options(options), &error);
    if (!display) std::cerr << "jiedai: " << (options.headless ? "no offscreen display" : "no window") << ": " << error << '\n';
    return display;
}

int run_headless(host::Host& host, long long frames) {
    for (long long n = 0; n < frames && !host.quit_requested(); ++n) host.frame(host::Host::kHeadlessStep);
    return 0;
}
}  // namespace

int run(const Options& options) {
    if (options.check) {
        const int problems = options.content.empty() ? host::run_checks(options.resources, std::cout)
                                                     : check_with_content(options.resources, options.content, std::cout);
        std::cout << (problems == 0 ? "all checks passed" : std::to_string(problems) + " problem(s)") << '\n';
        return problems == 0 ? 0 : 1;
    }
    // A headless run without control needs no screen at all.
    const bool wants_display = options.control || !options.headless;
    std::unique_ptr<host::Display> display = wants_display ? open_display(options) : nullptr;
    if (!options.headless && !display) return 1;
    if (!display) display = std::make_unique<host::NullDisplay>();
    auto host = make_host(options, display->backend());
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
    return run_window(*host, *display, options);
}

}  // namespace app
