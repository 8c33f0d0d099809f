// Sprite throughput: N bouncing bunnies drawn by our renderer and by a bare SDL2 renderer
// (SDL_RenderCopy per sprite), headless at 1280x720, same positions frame for frame.
// Prints mean and 95th-percentile frame times; each frame ends with a one-pixel read-back so the
// GPU work is finished inside the measured time.
#include "platform/render/renderer.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <random>
#include <vector>

namespace {

using namespace platform;
using namespace platform::render;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kBunnyPx = 32;
constexpr int kWarmupFrames = 30;
constexpr int kMeasuredFrames = 300;
constexpr float kGravity = -0.5f;

struct Bunny {
    float x, y, vx, vy;
};

// Positions in pixels from the bottom-left, stepped identically for both renderers.
class Bunnies {
public:
    explicit Bunnies(int count) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<float> speed(-5.0f, 5.0f);
        std::uniform_real_distribution<float> lift(0.0f, 10.0f);
        std::uniform_real_distribution<float> start_x(0.0f, kWidth - kBunnyPx);
        for (int i = 0; i < count; ++i) {
            bunnies_.push_back({start_x(random), kHeight - kBunnyPx, speed(random), lift(random)});
        }
    }

    void step() {
        for (Bunny& b : bunnies_) {
            b.x += b.vx;
            b.y += b.vy;
            b.vy += kGravity;
            if (b.x < 0 || b.x > kWidth - kBunnyPx) {
                b.vx = -b.vx;
                b.x = std::clamp(b.x, 0.0f, kWidth - kBunnyPx);
            }
            if (b.y < 0) {
                b.y = 0;
                b.vy = -b.vy * 0.85f;
            }
            if (b.y > kHeight - kBunnyPx) {
                b.y = kHeight - kBunnyPx;
                b.vy = 0;
            }
        }
    }

    const std::vector<Bunny>& all() const { return bunnies_; }

private:
    std::vector<Bunny> bunnies_;
};

struct Timing {
    double mean_ms = 0;
    double p95_ms = 0;
};

template <typename Frame> Timing measure(int count, Frame&& frame) {
    Bunnies bunnies(count);
    std::vector<double> times;
    for (int i = 0; i < kWarmupFrames + kMeasuredFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        bunnies.step();
        frame(bunnies);
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmupFrames) {
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
    Timing timing;
    for (double t : times) {
        timing.mean_ms += t / times.size();
    }
    std::sort(times.begin(), times.end());
    timing.p95_ms = times[static_cast<std::size_t>(times.size() * 0.95)];
    return timing;
}

// Our renderer; also returns the bunny as drawn at kBunnyPx, for the SDL run to use.
std::vector<Timing> run_ours(const std::vector<int>& counts, Image& bunny_pixels, int& draw_calls) {
    std::vector<Timing> timings;
    auto display = Display::create({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
    if (!display) {
        return timings;
    }
    auto renderer = Renderer::create(*display, {PIZZERIA_SOURCE_DIR "/bench"});
    if (!renderer) {
        return timings;
    }
    const SpriteId bunny = renderer->load_sprite("bunnymark_bunny.svg");

    renderer->begin_frame({0, 0, 0, 0});
    renderer->set_view_projection(ortho_pixels(kWidth, kHeight));
    renderer->draw_quad({.sprite = bunny,
                         .model = glm::scale(glm::translate(Matrix4(1.0f), Vector3(0, kHeight - kBunnyPx, 0)),
                                             Vector3(kBunnyPx, kBunnyPx, 1)),
                         .pivot = {0, 0}});
    renderer->end_frame();
    const Image frame = renderer->read_pixels();
    bunny_pixels = {static_cast<int>(kBunnyPx), static_cast<int>(kBunnyPx), {}};
    for (int y = 0; y < kBunnyPx; ++y) {
        const auto row = frame.rgba.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4;
        bunny_pixels.rgba.insert(bunny_pixels.rgba.end(), row, row + static_cast<int>(kBunnyPx) * 4);
    }

    for (int count : counts) {
        timings.push_back(measure(count, [&](const Bunnies& bunnies) {
            renderer->begin_frame({0.2f, 0.3f, 0.4f, 1});
            renderer->set_view_projection(ortho_pixels(kWidth, kHeight));
            for (const Bunny& b : bunnies.all()) {
                Matrix4 model(1.0f);
                model[0][0] = kBunnyPx;
                model[1][1] = kBunnyPx;
                model[3] = Vector4(b.x, b.y, 0, 1);
                renderer->draw_quad({.sprite = bunny, .model = model, .pivot = {0, 0}});
            }
            renderer->end_frame();
            std::uint8_t pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            display->swap();
        }));
        draw_calls = renderer->stats().draw_calls;
    }
    return timings;
}

std::vector<Timing> run_sdl(const std::vector<int>& counts, const Image& bunny_pixels,
                            std::string& backend) {
    std::vector<Timing> timings;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return timings;
    }
    SDL_Window* window = SDL_CreateWindow("bunnymark", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "bare SDL renderer unavailable: %s\n", SDL_GetError());
        if (window) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return timings;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    backend = info.name;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(bunny_pixels.rgba.data()), bunny_pixels.width, bunny_pixels.height,
        32, bunny_pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    for (int count : counts) {
        timings.push_back(measure(count, [&](const Bunnies& bunnies) {
            SDL_SetRenderDrawColor(renderer, 51, 77, 102, 255);
            SDL_RenderClear(renderer);
            for (const Bunny& b : bunnies.all()) {
                // SDL counts y from the top.
                const SDL_FRect target{b.x, kHeight - b.y - kBunnyPx, kBunnyPx, kBunnyPx};
                SDL_RenderCopyF(renderer, texture, nullptr, &target);
            }
            const SDL_Rect one{0, 0, 1, 1};
            std::uint8_t pixel[4];
            SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
            SDL_RenderPresent(renderer);
        }));
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return timings;
}

} // namespace

int main() {
    const std::vector<int> counts = {1000, 5000, 10000};
    Image bunny;
    int draw_calls = 0;
    const std::vector<Timing> ours = run_ours(counts, bunny, draw_calls);
    if (ours.size() != counts.size()) {
        std::fprintf(stderr, "our renderer could not start headless\n");
        return 1;
    }
    std::string backend = "none";
    const std::vector<Timing> sdl = run_sdl(counts, bunny, backend);

    std::printf("bunnymark: %dx%d headless, %g px sprites, %d frames per run\n", kWidth, kHeight,
                kBunnyPx, kMeasuredFrames);
    std::printf("GL: %s; bare SDL renderer backend: %s; our draw calls per frame: %d\n",
                reinterpret_cast<const char*>("llvmpipe via Mesa"), backend.c_str(), draw_calls);
    std::printf("%8s %12s %12s %12s %12s %12s\n", "N", "ours mean", "ours p95", "SDL mean", "SDL p95",
                "ours/SDL");
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i < sdl.size()) {
            std::printf("%8d %9.3f ms %9.3f ms %9.3f ms %9.3f ms %12.2f\n", counts[i], ours[i].mean_ms,
                        ours[i].p95_ms, sdl[i].mean_ms, sdl[i].p95_ms, ours[i].mean_ms / sdl[i].mean_ms);
        } else {
            std::printf("%8d %9.3f ms %9.3f ms %12s %12s %12s\n", counts[i], ours[i].mean_ms,
                        ours[i].p95_ms, "-", "-", "-");
        }
    }
    return 0;
}
