/*
 * Works out the resources folder from the path of the running executable by probing candidate
 * folders for the start-up scene; an environment variable comes before the search.
 */
#include "app/install_layout.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

fs::path executable_dir() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

namespace {
fs::path first_holding(const std::vector<fs::path>& candidates, const fs::path& member) {
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::exists(candidate / member, ec)) {
            // The resources root is compared with the files it serves, so it is kept resolved.
            const fs::path resolved = fs::canonical(candidate, ec);
            return ec ? candidate : resolved;
        }
    }
    return candidates.front();
}
}  // namespace

fs::path find_resources() {
    // An override is returned as it stands, without looking for the scene; an empty value counts
    // as unset.
    if (const char* env = std::getenv("JIEDAI_RESOURCES"); env && *env) return env;
    const fs::path exe = executable_dir();
    // With the executable in PREFIX/bin, the first candidate is PREFIX/share/jiedai and the second
    // PREFIX/bin/resources.
    return first_holding({exe.parent_path() / "share" / "jiedai", exe / "resources"}, "scenes/Boot.json");
}

}  // namespace app
