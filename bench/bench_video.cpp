// What a playing promotion video costs the main thread, headless at 1280x720 on the software
// rasteriser: a 1280x720 video at 30 pictures a second shown full screen on a UI image. The
// decoding runs on the player's own thread; the main thread takes the due picture and copies it
// into the texture (update), then draws the frame (draw). Frames are fed 1/30 s apart so each
// one brings a new picture, and paced so the decoding thread keeps ahead, as at a real rate.
// Target: update + the extra drawing under 3 ms per frame.
// Run: build/bench_video [frames]
#include "platform/engine/world.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <thread>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Samples {
    std::vector<double> update, draw;
};

void report(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    std::printf("| %-34s | %7.2f | %7.2f | %7.2f |\n", what, samples[samples.size() / 2],
                samples[samples.size() * 95 / 100], samples.back());
}

// Runs `frames` frames of a full-screen image, playing the fixture video when `video`.
Samples run(render::Renderer& renderer, bool video, int frames) {
    World world({PIZZERIA_SOURCE_DIR "/assets", {}});
    world.time().set_fixed_frame_delta(1.0 / 30.0);
    world.screen() = {kWidth, kHeight, 96};
    SceneRenderer drawing(world, renderer);
    world.add_hooks(drawing);
    Object& canvas = world.create_object("Canvas");
    canvas.add_component<Canvas>();
    Object& screen = world.create_object("Screen", &canvas);
    auto* rect = screen.add_component<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    screen.add_component<Image>()->sprite = "sprites/promos/video_still.svg";
    VideoPlayer* player = nullptr;
    if (video) {
        player = screen.add_component<VideoPlayer>();
        player->source = VideoSource::Url;
        player->url = PIZZERIA_SOURCE_DIR "/tests/platform/video/fixtures/hd.mp4";
        player->Play();
    }
    // Until the first picture is on screen.
    for (int i = 0; i < 500 && player != nullptr && player->frames_shown() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        world.step();
    }
    Samples samples;
    world.remove_hooks(drawing);
    for (int f = 0; f < frames; ++f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto start = Clock::now();
        world.step();
        glFinish();
        samples.update.push_back(ms_since(start));
        start = Clock::now();
        renderer.begin_frame({0, 0, 0, 1});
        drawing.render();
        renderer.end_frame();
        glFinish();
        samples.draw.push_back(ms_since(start));
    }
    if (player != nullptr) {
        std::printf("pictures shown: %d of %d frames\n", player->frames_shown(), frames);
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
    auto display = render::Display::create({.width = kWidth, .height = kHeight, .headless = true});
    if (!display) {
        return 1;
    }
    auto renderer = render::Renderer::create(*display, {PIZZERIA_SOURCE_DIR "/assets"});
    if (!renderer) {
        return 1;
    }
    const Samples still = run(*renderer, false, frames);
    const Samples video = run(*renderer, true, frames);
    std::printf("main thread per frame, 1280x720, a 1280x720 video at 30 pictures a second\n");
    std::printf("| %-34s | median ms | p95 ms | worst ms |\n", "");
    std::printf("|---|---|---|---|\n");
    report("update, still picture", still.update);
    report("update, video (picture to texture)", video.update);
    report("draw, still picture", still.draw);
    report("draw, video", video.draw);
    return 0;
}
