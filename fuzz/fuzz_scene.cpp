// Any bytes as a scene file: the game loads it, or refuses it with a failure line, and runs a
// few frames either way; nothing leaves the failure guard.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzHost& run = fuzz::shared_host();
    std::ofstream(run.resources() / "scenes" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    host::Host& host = run.host();
    host.load_now("Fuzz");
    for (int i = 0; i < 3; ++i) host.frame(host::Host::kHeadlessStep);
    host.load_now("Boot");
    return 0;
}
