#include "host/api.h"

#include "host/random.h"
#include "host/settings_store.h"

namespace host {

void load_scene(const std::string& name) { Host::current().request_load(name); }
int random_range(int lo, int hi) { return Host::current().random().range(lo, hi); }
void log_line(const std::string& text) { Host::current().log().line(text); }
int setting(const std::string& key) { return Host::current().settings().get_int(key); }
void set_setting(const std::string& key, int value) { Host::current().settings().set_int(key, value); }
void notify_player(const std::string& text) { Host::current().notify_player(text); }
void notify_player_for_scene(const std::string& text) { Host::current().notify_player_for_scene(text); }
float time_scale() { return Host::current().time_scale(); }
void set_time_scale(float scale) { Host::current().set_time_scale(scale); }
Object& find_object(const std::string& path) { return Host::current().find(path); }
Object* try_find_object(const std::string& path) { return Host::current().try_find(path); }
void quit_application() { Host::current().quit(); }

}  // namespace host
