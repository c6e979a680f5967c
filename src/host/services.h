// host/services.h — the run's services, for game code: the log, the random engine, the saved
// settings, notices to the player, the resources, pictures and the end of the run.
//
// Each service's own interface has its header (log.h, random.h, save.h,
// player_notice.h, resources.h); the calls here reach the current run's instance of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace host {

struct Backend;
class Host;
class Log;
class Resources;
class Save;
struct Sprite;

// False before the first Host is made and after the last is gone.
bool running();
// The current run, for code that keeps state per run and must notice a new one.
const Host* current_host();
// Whether a person watches this run's screen (HostConfig::watched); true with no run.
bool watched();

Log& debug_log();
void log_line(const std::string& text);
int random_range(int lo, int hi);

Save& settings();
int setting(const std::string& key);
void set_setting(const std::string& key, int value);

// Shows a failure the player feels on screen, once per run (player_notice.h), and logs it.
void notify_player(const std::string& text);
// The same for a failure that leaves this scene unplayable: shown until the next load.
void notify_player_for_scene(const std::string& text);

const Resources& resources();
const Backend& backend();  // what the display gave the run: pictures, sound, video
const std::filesystem::path& data_dir();
// A sprite by resource path (".png"), cached within a budget (sprite_cache.h); nullptr when
// there is no picture there. Throws Failure{RefusedPath} only for a path that is refused.
std::shared_ptr<Sprite> load_sprite(const std::string& resource_path);

// What the player asked of the sound and the screen; the display follows it on its next pump.
void set_sound_mix(float music, float effects);
void set_fullscreen_wanted(bool on);
bool fullscreen_wanted();  // as the window has it now: --fullscreen and F11 set it too
// The window's full-screen key hands its new state to this rule (which keeps it with the
// player's settings).
void on_fullscreen_toggled(std::function<void(bool)> rule);
// Whether a window taller than wide may turn the canvas to lie along its long side.
void set_portrait_turn_wanted(bool on);

// The calendar's time, seconds since 1970 (UTC): the computer's clock, or the run's set clock
// (host.h), which tests and automation move to let days pass.
std::int64_t wall_seconds();

void quit_application();

// Work the game keeps beside the scenes, at the start of every frame for the rest of the run
// (Host::every_frame_task).
void run_every_frame(std::function<void(double dt)> task);
// The save of another player on this computer (Host::switch_save).
void switch_save(std::filesystem::path folder, std::function<void()> opened, std::string scene);
const std::filesystem::path& save_dir();
// Another content folder over the resources (Host::switch_content); empty: none.
void switch_content(std::filesystem::path content, std::function<void()> reread, std::string scene);
const std::filesystem::path& content_at_start();

}  // namespace host
