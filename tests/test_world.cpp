/*
 * Implements the helpers that tests use to build a world on a temporary folder, put odd things
 * where files are expected and limit file sizes. Folders and limits are tied to the life of an
 * object: the constructor sets them up and the destructor undoes them.
 */
#include "test_world.h"

#include "platform/engine/settings.h"

#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

namespace testing_support {

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep tests that run at the same time out of each other's
    // folders.
    path_ = std::filesystem::temp_directory_path() /
            ("pizzeria-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error code form does not report a failed removal by throwing, which would end the
    // program if it happened in a destructor.
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& relative, const std::string& text) const {
    const auto file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // the function returns.
    std::ofstream(file, std::ios::binary) << text;
}

void TempDir::write_picture(const std::string& relative) const {
    write(relative, R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                    R"(<rect width="8" height="8" fill="#e0463c"/></svg>)");
}

std::filesystem::path shipped_assets() {
    return std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
}

std::vector<std::string> shipped_scenes() {
    platform::Settings shipped;
    shipped.load({shipped_assets() / "settings.json"}, {});
    return shipped.get<std::vector<std::string>>("scenes", {});
}

TestWorld::TestWorld(std::vector<std::string> scenes, double frame_delta) {
    // The assets folder is declared before the world, so it exists when its path is passed here
    // and is removed only after the world is destroyed.
    world =
        std::make_unique<platform::World>(platform::WorldConfig{assets.path(), std::move(scenes)});
    world->time().set_fixed_frame_delta(frame_delta);
}

void place_not_a_file(const std::filesystem::path& path, NotAFile kind) {
    std::filesystem::create_directories(path.parent_path());
    switch (kind) {
    case NotAFile::Folder:
        std::filesystem::create_directory(path);
        break;
    case NotAFile::Fifo:
        // ASSERT_EQ leaves only this function on failure; the calling test goes on unless it
        // checks for that.
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
        break;
    case NotAFile::Device:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    }
}

FileSizeLimit::FileSizeLimit(std::uint64_t bytes) {
    // The signal is ignored before the limit drops, and the destructor restores the handler only
    // after raising the limit, so no write meets the low limit with the old handler in place.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    old_limit_ = limit.rlim_cur;
    // Only the soft limit changes. The hard limit stays as it was, so an ordinary process may
    // raise the soft one again later.
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = old_limit_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, old_handler_);
}

} // namespace testing_support
