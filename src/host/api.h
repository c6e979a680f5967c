// host/api.h — the short calls game code makes to the current Host.
//
// Each is one line over Host::current(); they exist so that a component reads like the steps
// it follows ("load the scene named S3_GameOver", "a uniform random integer from 1 to N").
#pragma once

#include <string>

#include "host/host.h"

namespace host {

inline void load_scene(const std::string& name) { Host::current().request_load(name); }
inline int random_range(int lo, int hi) { return Host::current().random().range(lo, hi); }
inline void log_line(const std::string& text) { Host::current().log().line(text); }
inline int setting(const std::string& key) { return Host::current().settings().get_int(key); }
inline void set_setting(const std::string& key, int value) { Host::current().settings().set_int(key, value); }
inline void notify_player(const std::string& text) { Host::current().notify_player(text); }
inline void notify_player_for_scene(const std::string& text) { Host::current().notify_player_for_scene(text); }
inline float time_scale() { return Host::current().time_scale(); }
inline void set_time_scale(float scale) { Host::current().set_time_scale(scale); }
inline Object& find_object(const std::string& path) { return Host::current().find(path); }
inline Object* try_find_object(const std::string& path) { return Host::current().try_find(path); }
inline void quit_application() { Host::current().quit(); }

}  // namespace host
