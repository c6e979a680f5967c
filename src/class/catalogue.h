// class/catalogue.h — what a teacher can assign and the dashboard names: the game's stages.
//
// Read from the resources' class/stages.csv (scene, kind, title): the columns of the heat map
// in the game's order, and the targets an assignment may name.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace classroom {

struct StageEntry {
    std::string scene;  // S2_Stage1_1
    std::string kind;   // stage, topic, review, mock
    std::string title;  // 第一關 會計科目分類 1級
};

class Catalogue {
public:
    // Throws host::Failure when the file is missing or malformed.
    static Catalogue load(const std::filesystem::path& resources);
    const std::vector<StageEntry>& stages() const { return stages_; }
    const StageEntry* find(const std::string& scene) const;
    // The scene's title, or the scene's own name for one the catalogue does not know.
    std::string title(const std::string& scene) const;

private:
    std::vector<StageEntry> stages_;
};

}  // namespace classroom
