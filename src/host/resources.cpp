/*
 * Turns a resource path and extension into a file under the content folder or the root. find()
 * does the searching and checking; locate(), exists(), from_content() and read() build on it and
 * differ in whether a refused path throws and whether a miss is an error. A path is checked twice:
 * as text before the disk is touched, then by where its links lead, against the resolved folders
 * the constructor worked out once.
 */
#include "host/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "host/failure.h"

namespace host {

namespace {
std::filesystem::path resolved(const std::filesystem::path& folder) {
    std::error_code ec;
    // weakly_canonical accepts a folder whose last parts do not exist; on an error the folder is
    // kept as it was given.
    std::filesystem::path real = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder : real;
}
}  // namespace

Resources::Resources(std::filesystem::path root, std::filesystem::path content)
    : root_(std::move(root)), content_(std::move(content)), real_root_(resolved(root_)),
      real_content_(content_.empty() ? content_ : resolved(content_)) {}

namespace {
// Why a resource path is refused, or nullptr when it stays inside the root.
const char* refusal(const std::filesystem::path& relative, const std::string& text) {
    if (text.empty() || relative.is_absolute() || relative.has_root_name() || relative.has_root_directory())
        return "is not a relative resource path";
    // The depth is tested at each part because a total at the end would hide a climb: "a/../../b"
    // counts 1, 0, -1 and is refused there, though "b" would bring it back to 0.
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
    // The content folder first, then the root. A link may point anywhere: the file it reaches
    // must still lie inside the folder it was found in.
    std::error_code ec;
    for (const auto& [base, real_base] : {std::pair{&content_, &real_content_}, std::pair{&root_, &real_root_}}) {
        if (base->empty()) continue;
        std::filesystem::path file = *base / relative;
        file += extension;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        const std::filesystem::path real = std::filesystem::canonical(file, ec);
        // Compared part by part, not as text: with the base /data/res, a file in /data/res2
        // differs at the second part and is refused.
        const auto [base_end, unused] = std::mismatch(real_base->begin(), real_base->end(), real.begin(), real.end());
        if (ec || base_end != real_base->end()) {
            if (refuse_loudly) throw Failure(FailureKind::RefusedPath, "\"" + resource_path + "\" leads out of the resources");
            // Ends the search instead of moving on, so a content file that leads out is not
            // quietly replaced by the root's file of the same path.
            return std::nullopt;
        }
        return file;
    }
    return std::nullopt;
}

bool Resources::from_content(const std::string& resource_path, const std::string& extension) const {
    const auto file = find(resource_path, extension, false);
    return file && !content_.empty() && file->native().rfind(content_.native(), 0) == 0;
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
    // Read at its size in one go: a stream that grows as it reads copies a large scene many times.
    std::string bytes;
    if (in.seekg(0, std::ios::end); in) {
        if (const std::streamoff size = in.tellg(); size >= 0) {
            bytes.resize(static_cast<std::size_t>(size));
            in.seekg(0);
            in.read(bytes.data(), size);
            bytes.resize(static_cast<std::size_t>(in.gcount()));
            if (in.gcount() == size) return bytes;
        }
    }
    // Reached when the size could not be told or fewer bytes came than it promised. A short read
    // leaves the fail flag set, and seekg would then do nothing, so the flags are cleared first.
    in.clear();
    in.seekg(0);
    std::ostringstream rest;
    rest << in.rdbuf();
    return rest.str();
}

}  // namespace host
