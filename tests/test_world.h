// A headless world for tests: fixed frame delta, a temporary assets folder, captured log lines.
#pragma once

#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace testing_support {

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        platform::set_log_sink(
            [this](platform::LogLevel level, std::string_view module, std::string_view msg) {
                if (level == platform::LogLevel::Error) {
                    errors.push_back(std::string(module) + ": " + std::string(msg));
                } else {
                    lines.push_back(std::string(module) + ": " + std::string(msg));
                }
            });
    }
    ~LogCapture() { platform::set_log_sink({}); }
    std::vector<std::string> errors;
    std::vector<std::string> lines;
};

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to a file below the folder, creating folders on the way.
    void write(const std::string& relative, const std::string& text) const;
    // Writes a small SVG picture (a scene names only pictures that exist).
    void write_picture(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

// Things that are not files, put where a reader expects a file.
enum class NotAFile { Folder, Fifo, Device };

// Creates `kind` at `path` (a device is a link to /dev/zero, which reads without end).
void place_not_a_file(const std::filesystem::path& path, NotAFile kind);

// Each kind with a name for files of it and the reason readers give for refusing it.
struct NotAFileCase {
    NotAFile kind;
    const char* name;
    const char* reason;
};
inline constexpr NotAFileCase kNotAFileCases[] = {
    {NotAFile::Folder, "folder", "is a directory, not a file"},
    {NotAFile::Fifo, "fifo", "is not a regular file"},
    {NotAFile::Device, "device", "is not a regular file"},
};

// While alive, no file of this process may grow beyond `bytes`: a write past it fails (EFBIG)
// instead of raising SIGXFSZ, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    std::uint64_t old_limit_ = 0;
    void (*old_handler_)(int) = nullptr;
};

// A world whose scenes and resources live in a temporary folder.
// The game's own data folder, and the build's scene list as its settings name it.
std::filesystem::path shipped_assets();
std::vector<std::string> shipped_scenes();

class TestWorld {
public:
    explicit TestWorld(std::vector<std::string> scenes = {"A", "B"}, double frame_delta = 0.1);
    platform::World& operator*() { return *world; }
    platform::World* operator->() { return world.get(); }
    // Runs `n` frames.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world->step();
        }
    }
    TempDir assets;
    std::unique_ptr<platform::World> world;
};

} // namespace testing_support
