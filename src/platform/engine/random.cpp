/*
 * Derives floats and whole numbers from one 32-bit engine state; a draw advances it one step, but
 * an empty integer range draws nothing.
 */
#include "platform/engine/random.h"

namespace platform {

void Random::seed(std::uint64_t seed) {
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

std::uint32_t Random::bits() {
    return static_cast<std::uint32_t>(engine_());
}

float unit_float(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) * (1.0f / 16777216.0f);
}

float Random::value() {
    return unit_float(bits());
}

int Random::range(int min, int max) {
    if (max <= min) {
        return min;
    }
    // Widened to 64 bits because max - min can overflow int: from -2000000000 to 2000000000 the
    // span is 4000000000.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(bits() % span));
}

float Random::range(float min, float max) {
    return min + (max - min) * value();
}

Random& random_source() {
    static Random instance;
    return instance;
}

} // namespace platform
