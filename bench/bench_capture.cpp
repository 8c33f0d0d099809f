// The photo of the pizza, headless at 1280x720 on the software rasteriser: what one capture
// costs (reading the drawn frame back into a texture), and the frames of the level while a
// saved picture is being encoded and written.
// Run: build/bench_capture [captures]
#include "platform/engine/main_thread.h"
#include "platform/engine/world.h"
#include "platform/gallery/gallery.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/screen_capture.h"
#include "platform/render/scene/sprite_renderer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <numeric>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void report(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const double mean =
        std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    std::printf("%-44s mean %7.2f ms  p99 %7.2f ms  worst %7.2f ms  (%zu)\n", what, mean,
                samples[static_cast<std::size_t>(0.99 * static_cast<double>(samples.size() - 1))],
                samples.back(), samples.size());
}

// One frame of the world, drawn and finished.
double timed_frame(World& world) {
    const auto start = Clock::now();
    world.step();
    glFinish();
    return ms_since(start);
}

} // namespace

int main(int argc, char** argv) {
    const int captures = argc > 1 ? std::atoi(argv[1]) : 120;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto assets = std::filesystem::path(PIZZERIA_SOURCE_DIR) / "assets";
    const auto pictures = std::filesystem::temp_directory_path() / "pizzeria-bench-pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    prefs::set_preferences(nullptr);
    auto display =
        render::Display::create({.width = 1280, .height = 720, .title = "bench", .headless = true});
    auto renderer = display ? render::Renderer::create(*display, {assets}) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    World world({assets, {"MainMenu", "GameOriginal"}});
    world.screen() = {1280, 720, 96};
    world.time().set_fixed_frame_delta(1.0 / 60.0);
    SceneRenderer drawing(world, *renderer);
    world.add_hooks(drawing);
    world.open_scene(1);
    for (int i = 0; i < 120; ++i) {
        timed_frame(world);
    }

    // The capture step alone, after a drawn frame, as the capture routine runs it.
    std::vector<double> capture_ms;
    std::shared_ptr<Texture> last;
    for (int i = 0; i < captures; ++i) {
        timed_frame(world);
        const auto start = Clock::now();
        last = capture_screen(world);
        glFinish();
        capture_ms.push_back(ms_since(start));
    }

    // Its first half: reading the frame back.
    std::vector<double> read_ms;
    for (int i = 0; i < captures; ++i) {
        timed_frame(world);
        const auto start = Clock::now();
        const render::Image frame = renderer->read_pixels();
        read_ms.push_back(ms_since(start));
    }

    std::vector<double> plain;
    for (int i = 0; i < 240; ++i) {
        plain.push_back(timed_frame(world));
    }

    // Frames while pictures are saved one after another on the gallery's worker.
    gallery::set_service(std::make_unique<gallery::DesktopGallery>());
    std::vector<double> saving;
    std::atomic<int> saved{0};
    const int saves = 5;
    for (int s = 0; s < saves; ++s) {
        const int before = saved.load();
        gallery::service().save_image(last->pixels(), "Bench", "bench.png",
                                      [&](const gallery::SaveOutcome&) { ++saved; });
        while (saved.load() == before) {
            saving.push_back(timed_frame(world));
        }
    }
    gallery::set_service(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(pictures, ec);

    std::printf("capture at 1280x720 (frame budget 16.7 ms)\n");
    report("capture: drawn frame -> texture", capture_ms);
    report("  of which reading the frame back", read_ms);
    report("frames, nothing saved", plain);
    report("frames while a picture is saved", saving);
    return 0;
}
