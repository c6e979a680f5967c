// class/content_sets.h — a teacher's content set, checked as `jiedai check --content` checks it.
//
// A set is the tables of a content folder, ExcelData/NAME.csv each replacing the game's own
// table of that name. Before a set is kept, its files are written to a scratch folder and the
// game's own checks run over the resources with that folder laid over them, so a set a class
// receives is one the game plays.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace classroom {

struct ContentCheck {
    std::vector<std::string> problems;  // empty when the set passes; each line names file and line
};

// `files` maps "ExcelData/NAME.csv" to the file's text.
ContentCheck check_content_set(const std::filesystem::path& resources, const nlohmann::json& files);

}  // namespace classroom
