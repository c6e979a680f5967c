/*
 * Sets up and tears down the host that the fuzz inputs share; the folders must exist before the
 * host is built on them, and the score loads last.
 */
#include "fuzz_host.h"

#include <unistd.h>

#include "flow/counters.h"

namespace fuzz {

namespace fs = std::filesystem;

FuzzHost::FuzzHost() {
    work_ = fs::temp_directory_path() / ("jiedai-fuzz-" + std::to_string(getpid()));
    resources_ = work_ / "resources";
    fs::create_directories(work_ / "data");
    fs::copy(JIEDAI_FUZZ_RESOURCES, resources_, fs::copy_options::recursive);
    host::HostConfig config;
    config.resources_root = resources_;
    config.data_dir = work_ / "data";
    config.seed = 1;
    host_ = std::make_unique<host::Host>(config, backend_.backend());
    flow::load_score_at_startup();
}

FuzzHost::~FuzzHost() {
    // Members are destroyed after this body, so without the reset the host would outlive its
    // folders.
    host_.reset();
    std::error_code ec;
    fs::remove_all(work_, ec);
}

FuzzHost& shared_host() {
    static FuzzHost run;
    return run;
}

}  // namespace fuzz
