// The scene reader on any file: a tree of objects or one DataError, never a crash or a hang.
#include "fuzz_support.h"
#include "platform/engine/detail/scene_file.h"
#include "platform/engine/world.h"

#include <cstdint>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path assets = fuzz_support::scratch() / "assets";
    static const bool templates_written = [&] {
        // Templates for inputs to place: a plain one and two that place each other.
        fuzz_support::write_file(
            assets / "resources/t/cup.json",
            R"({"objects": [{"name": "Cup", "children": [{"name": "Lid"}]}]})");
        fuzz_support::write_file(assets / "resources/t/a.json",
                                 R"({"objects": [{"children": [{"template": "t/b"}]}]})");
        fuzz_support::write_file(assets / "resources/t/b.json",
                                 R"({"objects": [{"children": [{"template": "t/a"}]}]})");
        return true;
    }();
    (void)templates_written;
    const fs::path file = assets / "scenes/S.json";
    fuzz_support::write_file(file, {reinterpret_cast<const char*>(data), size});
    platform::World world({assets, {"S"}});
    try {
        platform::detail::read_object_file(world, file, "scenes/S.json");
    } catch (const platform::DataError&) {
    }
    return 0;
}
