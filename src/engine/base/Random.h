// The game's one random source. Seeded from the clock at start, or with --seed for runs that must
// repeat exactly (replays, tests). The draws are computed here rather than through the standard
// distributions, whose results differ between standard libraries.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static Random& getInstance();

    void seed(uint32_t value);
    /// Seeds from the clock (the default at start).
    void seedFromTime();
    uint32_t getSeed() const { return seed_; }

    /// 0 .. 2^31 - 1, like the C library's rand() on this platform.
    int nextInt();
    /// An integer in [low, high]; low when high < low.
    int nextInt(int low, int high);
    /// A float in [0, 1).
    float nextFloat();

private:
    Random();
    std::mt19937 engine_;
    uint32_t seed_ = 0;
};

}  // namespace engine
