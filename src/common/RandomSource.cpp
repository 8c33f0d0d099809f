#include "common/RandomSource.h"

#include "platform/engine/random.h"

// The shared library draws from the engine's one random source, so a seeded run repeats
// its choices too.
namespace Common::RandomSource {

int Range(int min, int maxExclusive) {
    return platform::random_source().range(min, maxExclusive);
}

float Range(float min, float max) {
    if (max <= min) {
        return min;
    }
    return platform::random_source().range(min, max);
}

void Seed(std::uint32_t seed) {
    platform::random_source().seed(seed);
}

} // namespace Common::RandomSource
