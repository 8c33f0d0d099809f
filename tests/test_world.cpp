#include "test_world.h"

#include <random>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("pizzeria-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TestWorld::TestWorld(std::vector<std::string> scenes, double frame_delta) {
    world =
        std::make_unique<platform::World>(platform::WorldConfig{assets.path(), std::move(scenes)});
    world->time().set_fixed_frame_delta(frame_delta);
}

} // namespace testing_support
