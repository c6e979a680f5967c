// The short calls of the game's facades (api.h lists them): each one line over
// Host::current(), here so that their callers need no Host definition.
#include "host/api.h"

#include "host/host.h"
#include "host/random.h"
#include "host/save.h"

namespace host {

// Like the calls below, this asks for Host::current() each time and keeps no host, so while a
// check runs hosts of its own, the calls reach those.
bool guarded(const std::string& class_name, const std::string& routine, const std::function<void()>& call) {
    return Host::current().guarded(class_name, routine, call);
}
bool call_routine(Component* component, const std::string& class_name, const std::string& routine) {
    return Host::current().call_routine(component, class_name, routine);
}

float time_scale() { return Host::current().time_scale(); }
// The reason text links the three calls: release_time() and time_stopped_for() need the same
// spelling that stop_time() was given.
void stop_time(const std::string& reason) { Host::current().game_clock().stop(reason); }
void release_time(const std::string& reason) { Host::current().game_clock().release(reason); }
bool time_stopped_for(const std::string& reason) { return Host::current().game_clock().stopped_for(reason); }
double unscaled_time() { return Host::current().unscaled_time(); }
double frame_dt() { return Host::current().frame_dt(); }
std::uint64_t frame_count() { return Host::current().frame_count(); }
std::int64_t wall_seconds() { return Host::current().wall_seconds(); }
void start_repeating(const Component& component, const std::string& routine) {
    Host::current().start_repeating(component, routine);
}

void load_scene(const std::string& name) { Host::current().request_load(name); }
void prepare_scene(const std::string& name) { Host::current().prepare_scene(name); }
bool prepare_label(const std::string& scene, const std::string& path, const std::string& text) {
    return Host::current().prepare_label(scene, path, text);
}
const std::string& scene_name() { return Host::current().scene_name(); }
bool scene_exists(const std::string& name) { return Host::current().scene_exists(name); }
// The rule is taken by value and moved on, so what it captured is not copied a second time here.
void on_scene_loaded(const Component& owner, std::function<void(const std::string&)> rule) {
    Host::current().on_scene_loaded(owner, std::move(rule));
}
// A reference cannot say that nothing was found; code that expects the object may be absent uses
// try_find_object() and tests its pointer.
Object& find_object(const std::string& path) { return Host::current().find(path); }
Object* try_find_object(const std::string& path) { return Host::current().try_find(path); }
Object& instantiate(const Object& original) { return Host::current().instantiate(original); }
void destroy_object(Object& object) { Host::current().destroy(object); }
void keep_across_loads(Object& object) { Host::current().keep_across_loads(object); }

Vec2 pointer_position() { return Host::current().pointer(); }
Object* object_under(float x, float y) { return Host::current().hit_test(x, y); }
// This and the next three hand out const pointers: callers can look at the objects but not change
// them through these calls.
const DragItem* selected_item() { return Host::current().selected(); }
const Object* hovered_object() { return Host::current().hovered(); }
const Object* pressed_object() { return Host::current().pressed_object(); }
const Object* focused_object() { return Host::current().focused(); }
void clear_focus() { Host::current().clear_focus(); }

// Asks Host::exists() and never touches current(), so it can be called when there is no host.
bool running() { return Host::exists(); }
// Without a host the answer is true, and the short circuit keeps current() from being called; with
// one, the host decides.
bool watched() { return !Host::exists() || Host::current().watched(); }
// The address of a reference, so it is no test for a missing host; running() is.
const Host* current_host() { return &Host::current(); }
Log& debug_log() { return Host::current().log(); }
void log_line(const std::string& text) { Host::current().log().line(text); }
int random_range(int lo, int hi) { return Host::current().random().range(lo, hi); }
// Hands out the run's own Save, not a copy: flow::reset_progress() clears the progress through it.
Save& settings() { return Host::current().settings(); }
// No default is passed, so what a key that was never set yields is up to get_int().
int setting(const std::string& key) { return Host::current().settings().get_int(key); }
void set_setting(const std::string& key, int value) { Host::current().settings().set_int(key, value); }
void notify_player(const std::string& text) { Host::current().notify_player(text); }
void notify_player_for_scene(const std::string& text) { Host::current().notify_player_for_scene(text); }
const Resources& resources() { return Host::current().resources(); }
const Backend& backend() { return Host::current().backend(); }
const std::filesystem::path& data_dir() { return Host::current().data_dir(); }
std::shared_ptr<Sprite> load_sprite(const std::string& resource_path) {
    return Host::current().load_sprite(resource_path);
}
// Both values are floats and are packed by position, music first; swapped arguments would still
// compile.
void set_sound_mix(float music, float effects) { Host::current().set_sound_mix({music, effects}); }
void set_fullscreen_wanted(bool on) { Host::current().set_fullscreen_wanted(on); }
// SettingsPanel asks this on every frame to notice a switch made outside its own button, so it
// should stay cheap.
bool fullscreen_wanted() { return Host::current().fullscreen_wanted(); }
// Unlike on_scene_loaded(), no owner is given, so whatever the rule captures must stay valid for
// as long as the host may call it.
void on_fullscreen_toggled(std::function<void(bool)> rule) { Host::current().on_fullscreen_toggled(std::move(rule)); }
void set_portrait_turn_wanted(bool on) { Host::current().set_portrait_turn_wanted(on); }
void quit_application() { Host::current().quit(); }
void run_every_frame(std::function<void(double)> task) { Host::current().every_frame_task(std::move(task)); }
// Folder, callback and scene name are only moved on; when the callback runs is the host's
// decision.
void switch_save(std::filesystem::path folder, std::function<void()> opened, std::string scene) {
    Host::current().switch_save(std::move(folder), std::move(opened), std::move(scene));
}
// Refers to the host's own path; a caller that needs the old folder after switch_save() should
// copy it first.
const std::filesystem::path& save_dir() { return Host::current().save_dir(); }
void switch_content(std::filesystem::path content, std::function<void()> reread, std::string scene) {
    Host::current().switch_content(std::move(content), std::move(reread), std::move(scene));
}
const std::filesystem::path& content_at_start() { return Host::current().content_at_start(); }

}  // namespace host
