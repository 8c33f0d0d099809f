// The random choices of the sound players (which clip of a list, where a loop starts).
#pragma once

#include <random>
#include <string>
#include <vector>

namespace Common {

inline std::mt19937& sound_random() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// One element of a non-empty list, each equally likely.
inline const std::string& pick_one(const std::vector<std::string>& clips) {
    std::uniform_int_distribution<std::size_t> pick(0, clips.size() - 1);
    return clips[pick(sound_random())];
}

} // namespace Common
