// fuzz/fuzz_host.h — one headless application run shared by every input of a fuzz target.
//
// The run reads a private copy of the game's resources (so a fuzzed scene can be written into
// it) and keeps its save in a private data folder; both are removed at exit.
#pragma once

#include <filesystem>
#include <memory>

#include "host/host.h"
#include "host/null_backend.h"

namespace fuzz {

class FuzzHost {
public:
    FuzzHost();
    ~FuzzHost();
    host::Host& host() { return *host_; }
    const std::filesystem::path& resources() const { return resources_; }

private:
    std::filesystem::path work_;
    std::filesystem::path resources_;
    host::NullBackend backend_;
    std::unique_ptr<host::Host> host_;
};

// The run, made on first use.
FuzzHost& shared_host();

}  // namespace fuzz
