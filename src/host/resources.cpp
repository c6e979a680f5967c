#include "host/resources.h"

#include <fstream>
#include <sstream>

#include "host/failure.h"

namespace host {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path Resources::locate(const std::string& resource_path, const std::string& extension) const {
    const std::filesystem::path relative(resource_path);
    if (resource_path.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        throw Failure(FailureKind::RefusedPath, "\"" + resource_path + "\" is not a relative resource path");
    int depth = 0;
    for (const auto& part : relative) {
        if (part == "..") --depth;
        else if (part != "." && !part.empty()) ++depth;
        if (depth < 0) throw Failure(FailureKind::RefusedPath, "\"" + resource_path + "\" climbs out of the resources");
    }
    std::filesystem::path file = root_ / relative;
    file += extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw Failure(FailureKind::MissingResource, resource_path + extension);
    return file;
}

bool Resources::exists(const std::string& resource_path, const std::string& extension) const {
    try {
        locate(resource_path, extension);
        return true;
    } catch (const Failure&) {
        return false;
    }
}

std::string Resources::read(const std::string& resource_path, const std::string& extension) const {
    std::ifstream in(locate(resource_path, extension), std::ios::binary);
    if (!in) throw Failure(FailureKind::MissingResource, resource_path + extension + " (unreadable)");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace host
