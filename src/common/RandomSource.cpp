/*
 * Draws every number from one Mersenne Twister, made on first use with a random seed and restarted
 * by Seed.
 */
#include "common/RandomSource.h"

#include <random>

namespace Common::RandomSource {
namespace {

std::mt19937& generator() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

} // namespace

int Range(int min, int maxExclusive) {
    if (maxExclusive <= min) {
        return min;
    }
    // This distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator());
}

float Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    return std::uniform_real_distribution<float>(min, max)(generator());
}

void Seed(std::uint32_t seed) {
    generator().seed(seed);
}

} // namespace Common::RandomSource
