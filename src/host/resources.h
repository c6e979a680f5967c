// host/resources.h — every file the game loads, by resource path.
//
// A resource path is relative to the resources root and has no extension: the table
// "ExcelData/Stage1_Level1" is ExcelData/Stage1_Level1.csv, the sprite "Lumeria/Level 1/7" is
// Lumeria/Level 1/7.png. A path that is absolute, or whose ".." segments climb out of the root,
// is refused with Failure{RefusedPath}; so is a file reached through a symbolic link that leads
// out of the root (a link within it is fine). A path with no file behind it gives
// Failure{MissingResource}. Every file is found through locate(), so a packaged build can
// serve the files from elsewhere; exists() asks without throwing.
//
// A content folder, when given, lies over the root file by file: a resource whose file is in
// the content folder (same relative path) is read from there, every other one from the root.
// So a teacher's own tables outlive an update of the installed resources.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

class Resources {
public:
    explicit Resources(std::filesystem::path root, std::filesystem::path content = {});
    const std::filesystem::path& root() const { return root_; }
    const std::filesystem::path& content() const { return content_; }

    // The file for a resource path and extension (".csv", ".png", ...). Throws as above.
    std::filesystem::path locate(const std::string& resource_path, const std::string& extension) const;
    bool exists(const std::string& resource_path, const std::string& extension) const;
    std::string read(const std::string& resource_path, const std::string& extension) const;
    // The file, or nullopt when none is there; throws Failure{RefusedPath} for a refused path.
    // True when the resource is served from the content folder.
    bool from_content(const std::string& resource_path, const std::string& extension) const;
    std::optional<std::filesystem::path> locate_if_present(const std::string& resource_path,
                                                           const std::string& extension) const {
        return find(resource_path, extension, true);
    }

private:
    std::optional<std::filesystem::path> find(const std::string& resource_path, const std::string& extension,
                                              bool refuse_loudly) const;
    std::filesystem::path root_;
    std::filesystem::path content_;
    std::filesystem::path real_root_;  // the root with every link resolved
    std::filesystem::path real_content_;
};

}  // namespace host
