// The animation reader on any controller file: a controller or one DataError, never a crash.
#include "fuzz_support.h"
#include "platform/animator/detail/animation_asset.h"
#include "platform/engine/reflection.h"

#include <cstdint>

namespace fs = std::filesystem;

// Stores the input as a controller file and reads it back. Only DataError is caught; another
// exception would leave the function, and the fuzzer reports that as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path assets = fuzz_support::scratch() / "assets";
    // A static initialiser runs once per process, so the clip is written only once. An input that
    // names this clip finds a well-formed file.
    static const bool clip_written = [&] {
        fuzz_support::write_file(assets / "animations/slide.clip.json",
                                 R"({"duration": 1, "tracks": [{"property": "position.x",
                                     "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]}]})");
        return true;
    }();
    (void)clip_written;
    fuzz_support::write_file(assets / "animations/f.controller.json",
                             {reinterpret_cast<const char*>(data), size});
    try {
        platform::detail::read_controller(assets, "animations/f.controller.json");
    } catch (const platform::DataError&) {
    }
    return 0;
}
