// classroom/assigned_content.h — a teacher's content set, on this computer.
//
// An assignment of kind `content` plays its stage with the set's tables laid over the resources,
// as `--content` lays a teacher's folder. The set comes from the server as a map of
// "ExcelData/NAME.csv" to the file's text; store_set writes it under the save's folder, whole or
// not at all (a set written halfway is never played), and refuses any name that is not one table
// file of ExcelData/. Before it is played the set goes through the game's own checker, the one
// `jiedai check --content` runs, in the scope a playing game allows (app/content_check.h: no
// scene builds, which would fill the game's own tables and runs); the program installs it (app/).
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace classroom {

// The checker's lines, file and line first; none when the folder passes.
using ContentChecker = std::function<std::vector<std::string>(const std::filesystem::path& content)>;
void set_content_checker(ContentChecker checker);
bool can_check_content();
// Runs the installed checker (off the frame's thread: it takes a moment).
std::vector<std::string> check_content(const std::filesystem::path& content);

// Where set `id` lies in the save's folder.
std::filesystem::path content_folder(const std::filesystem::path& save_dir, std::int64_t id);
// Writes `files` to `folder`, replacing what was there; the reason in Chinese when it cannot.
std::string store_set(const nlohmann::json& files, const std::filesystem::path& folder);

}  // namespace classroom
