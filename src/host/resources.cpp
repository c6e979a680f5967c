#include "host/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/failure.h"

namespace host {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code ec;
    real_root_ = std::filesystem::weakly_canonical(root_, ec);
    if (ec) real_root_ = root_;
}

namespace {
// Why a resource path is refused, or nullptr when it stays inside the root.
const char* refusal(const std::filesystem::path& relative, const std::string& text) {
    if (text.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return "is not a relative resource path";
    int depth = 0;
    for (const auto& part : relative) {
        if (part == "..") --depth;
        else if (part != "." && !part.empty()) ++depth;
        if (depth < 0) return "climbs out of the resources";
    }
    return nullptr;
}
}  // namespace

std::optional<std::filesystem::path> Resources::find(const std::string& resource_path, const std::string& extension,
                                                     bool refuse_loudly) const {
    const std::filesystem::path relative(resource_path);
    if (const char* why = refusal(relative, resource_path)) {
        if (refuse_loudly) throw Failure(FailureKind::RefusedPath, "\"" + resource_path + "\" " + why);
        return std::nullopt;
    }
    std::filesystem::path file = root_ / relative;
    file += extension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    // A link may point anywhere: the file it reaches must still lie inside the root.
    const std::filesystem::path real = std::filesystem::canonical(file, ec);
    const auto [root_end, unused] = std::mismatch(real_root_.begin(), real_root_.end(), real.begin(), real.end());
    if (ec || root_end != real_root_.end()) {
        if (refuse_loudly) throw Failure(FailureKind::RefusedPath, "\"" + resource_path + "\" leads out of the resources");
        return std::nullopt;
    }
    return file;
}

std::filesystem::path Resources::locate(const std::string& resource_path, const std::string& extension) const {
    if (auto file = find(resource_path, extension, true)) return *file;
    throw Failure(FailureKind::MissingResource, resource_path + extension);
}

bool Resources::exists(const std::string& resource_path, const std::string& extension) const {
    return find(resource_path, extension, false).has_value();
}

std::string Resources::read(const std::string& resource_path, const std::string& extension) const {
    std::ifstream in(locate(resource_path, extension), std::ios::binary);
    if (!in) throw Failure(FailureKind::MissingResource, resource_path + extension + " (unreadable)");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace host
