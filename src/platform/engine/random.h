// The game's one source of random draws. Every random choice in the game (a topping's variant,
// a bite's animation, a particle's speed, a transition's colour) comes from here, so that a run
// started with the same seed and fed the same input plays out the same, frame for frame.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    // Restarts the sequence of draws from `seed`.
    void seed(std::uint64_t seed);
    // 32 random bits.
    std::uint32_t bits();
    // A uniform float in [0, 1).
    float value();
    // A uniform whole number in [min, max); min when the range is empty.
    int range(int min, int max);
    // A uniform float between min and max.
    float range(float min, float max);

private:
    std::mt19937 engine_{std::random_device{}()};
};

// A uniform float in [0, 1) from 32 random bits: the top 24 make every float in the range
// equally likely, the same on every library.
float unit_float(std::uint32_t bits);

// The random source of this run.
Random& random_source();

} // namespace platform
