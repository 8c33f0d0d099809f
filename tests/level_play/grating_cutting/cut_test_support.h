// Shared by the grating and cutting tests: the fixture controllers copied into a test world.
#pragma once

#include "test_world.h"

#include <filesystem>

namespace level_play_testing {

// Copies tests/level_play/fixtures/cut into the world's assets as animations/cut.
inline void copy_cut_controllers(testing_support::TestWorld& world) {
    const std::filesystem::path to = world.assets.path() / "animations" / "cut";
    std::filesystem::create_directories(to);
    std::filesystem::copy(PIZZERIA_SOURCE_DIR "/tests/level_play/fixtures/cut", to);
}

} // namespace level_play_testing
