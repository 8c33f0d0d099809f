// Shared pieces of the video tests: the fixture videos, broken copies of them, and waiting for
// the decoding thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace video_testing {

inline const std::filesystem::path kFixtures = PIZZERIA_SOURCE_DIR "/tests/platform/video/fixtures";
// 1.2 s at 10 pictures a second, 64 x 36: red for 0.4 s, then green, then blue; a 440 Hz tone.
inline const std::filesystem::path kRgb = kFixtures / "rgb.mp4";
// One white picture of 4096 x 2304.
inline const std::filesystem::path kHuge = kFixtures / "huge.mp4";

// Ways a video file can be broken.
enum class Broken { NotAVideo, Empty, CutShort, CutInHeader };

struct BrokenCase {
    Broken kind;
    const char* name;
};
inline constexpr BrokenCase kBrokenCases[] = {
    {Broken::NotAVideo, "not_a_video"},
    {Broken::Empty, "empty"},
    {Broken::CutShort, "cut_short"},
    {Broken::CutInHeader, "cut_in_header"},
};

// Writes a broken video of `kind` at `path`, made from the fixture.
inline void write_broken(const std::filesystem::path& path, Broken kind) {
    std::filesystem::create_directories(path.parent_path());
    std::ifstream in(kRgb, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(path, std::ios::binary);
    switch (kind) {
    case Broken::NotAVideo:
        out << "This is a shopping list, not a video: flour, tomatoes, cheese.\n";
        break;
    case Broken::Empty:
        break;
    case Broken::CutShort:
        out << bytes.substr(0, bytes.size() * 2 / 3);
        break;
    case Broken::CutInHeader:
        out << bytes.substr(0, 300);
        break;
    }
}

// Waits up to five seconds of real time for the decoding thread to make `done` true.
inline bool wait_for(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace video_testing
