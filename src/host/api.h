// host/api.h — the short calls game code makes to the current Host.
//
// Each is one line over Host::current(); they exist so that a component reads like the steps
// it follows ("load the scene named S3_GameOver", "a uniform random integer from 1 to N").
#pragma once

#include <string>

#include "host/host.h"

namespace host {

void load_scene(const std::string& name);
int random_range(int lo, int hi);
void log_line(const std::string& text);
int setting(const std::string& key);
void set_setting(const std::string& key, int value);
void notify_player(const std::string& text);
void notify_player_for_scene(const std::string& text);
float time_scale();
void set_time_scale(float scale);
Object& find_object(const std::string& path);
Object* try_find_object(const std::string& path);
void quit_application();

}  // namespace host
