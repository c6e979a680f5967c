// app/content_check_process.h — the game's own checker for a teacher's content set it is about
// to play: `jiedai check --content` run as a process of its own (it builds scenes of its own).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// The checker's problem lines, file and line first; none when the folder passes.
std::vector<std::string> check_in_own_process(const std::filesystem::path& resources, const std::filesystem::path& content);

}  // namespace app
