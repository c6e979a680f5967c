// host/random.h — the one random engine of a run.
//
// Uniform integers with inclusive bounds. The engine is seeded once per run: from --seed for a
// repeatable run, else from the system. range(lo, hi) with hi < lo returns lo.
#pragma once

#include <cstdint>
#include <random>

namespace host {

class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(engine_);
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace host
