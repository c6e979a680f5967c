// host/settings.h — the player's save, for game code: its settings, and the save of another
// player on this computer (the save itself: save.h).
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace host {

class Save;

Save& settings();
int setting(const std::string& key);
void set_setting(const std::string& key, int value);
// The save of another player on this computer (Host::switch_save).
void switch_save(std::filesystem::path folder, std::function<void()> opened, std::string scene);
const std::filesystem::path& save_dir();

}  // namespace host
