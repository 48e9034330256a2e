// Seedable random source.
#include "engine/base/Random.h"

#include <chrono>

namespace engine {

// Gives the process one Mersenne Twister, seeded from the clock on first use, and shapes its
// 32-bit draws into integers and floats.
Random& Random::getInstance() {
    static Random instance;
    return instance;
}

Random::Random() {
    seedFromTime();
}

void Random::seed(uint32_t value) {
    seed_ = value;
    engine_.seed(value);
}

void Random::seedFromTime() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    seed(uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
}

int Random::nextInt() {
    // Dropping one bit keeps the result non-negative.
    return int(engine_() >> 1);
}

int Random::nextInt(int low, int high) {
    if (high <= low) return low;
    // 64 bits are needed: the full int range holds 2^32 values.
    const uint64_t range = uint64_t(int64_t(high) - int64_t(low)) + 1;
    // Rejection keeps every value equally likely.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % range);
    uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return int(int64_t(low) + int64_t(draw % range));
}

float Random::nextFloat() {
    // A float holds 24 bits exactly, so rounding never reaches 1.
    return float(engine_() >> 8) / float(1u << 24);
}

}  // namespace engine
