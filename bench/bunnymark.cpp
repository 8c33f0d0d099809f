// Sprite throughput: N bouncing bunnies drawn by our renderer and by a bare SDL2 renderer
// (SDL_RenderCopy per sprite, the same picture in one SDL_Texture), headless at 1280x720, with
// the same positions frame for frame. The two run in alternating rounds on their own contexts so
// that changes in machine load hit both alike. Every frame ends with a one-pixel read-back, so the
// drawing is finished inside the measured time.
#include "platform/render/renderer.h"

#include <SDL.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <epoxy/gl.h>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::render;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Both the drawn size and the margin of the playing field: a position is a bunny's lower-left
// corner, so x stays within 0 to 1248 and y within 0 to 688.
constexpr float kBunnyPx = 32;
constexpr int kRounds = 3;
// Dropped at the start of every round, not just the first, since the contenders take turns and
// each comes back to a context that has been idle.
constexpr int kWarmupFrames = 10;
constexpr int kFramesPerRound = 100;
// Added to vy once per frame, in pixels per frame, so the motion depends on the frame count and
// not on how fast a contender draws.
constexpr float kGravity = -0.5f;
const int kCounts[] = {1000, 5000, 10000};

struct Bunny {
    float x, y, vx, vy;
};

// Positions in pixels from the bottom-left, stepped identically for both renderers.
class Bunnies {
public:
    // The fixed seed gives the same bunnies for the same count, which is what lets two separate
    // rounds draw identical frames. All start at the top edge, y 688, moving upwards or level.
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
            // Clamping after the turn keeps a bunny from being caught outside and turned again
            // next frame: 1250 with vx 4 reaches 1254, is put at 1248 with vx -4, then goes to
            // 1244.
            if (b.x < 0 || b.x > kWidth - kBunnyPx) {
                b.vx = -b.vx;
                b.x = std::clamp(b.x, 0.0f, kWidth - kBunnyPx);
            }
            // Gravity is already in vy here, so a bunny landing at -20 has -20.5 and leaves the
            // floor at 17.425.
            if (b.y < 0) {
                b.y = 0;
                b.vy = -b.vy * 0.85f;
            }
            // The ceiling stops a bunny instead of bouncing it: from 688 with vy 4 it is put back
            // at 688 with vy 0, and falls from the next frames on.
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

// Frame times of one contender, collected over all rounds.
struct Samples {
    std::vector<double> ms;

    double mean() const {
        double sum = 0;
        for (double t : ms) {
            sum += t;
        }
        return sum / static_cast<double>(ms.size());
    }
    // Sorts a copy, so ms keeps its order. With the 300 samples of three rounds this picks index
    // 285, the 286th smallest. Like mean, it needs at least one sample.
    double p95() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[static_cast<std::size_t>(static_cast<double>(sorted.size()) * 0.95)];
    }
};

// Runs a round of frames, each from a fresh copy of the starting positions so both contenders
// draw the same frames.
template <typename Frame> void run_round(int count, Samples& samples, Frame&& frame) {
    Bunnies bunnies(count);
    for (int i = 0; i < kWarmupFrames + kFramesPerRound; ++i) {
        // The clock also covers moving the bunnies, a cost that is the same work for both
        // contenders.
        const auto start = std::chrono::steady_clock::now();
        bunnies.step();
        frame(bunnies);
        const auto end = std::chrono::steady_clock::now();
        if (i >= kWarmupFrames) {
            samples.ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        }
    }
}

class Ours {
public:
    bool start() {
        // With vsync on, the swap inside the timed frame could wait for the display and hide the
        // cost of drawing.
        display_ =
            Display::create({.width = kWidth, .height = kHeight, .headless = true, .vsync = false});
        if (!display_) {
            return false;
        }
        renderer_ = Renderer::create(*display_, {PIZZERIA_SOURCE_DIR "/bench"});
        if (!renderer_) {
            return false;
        }
        bunny_ = renderer_->load_sprite("bunnymark_bunny.svg");
        gl_name_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return true;
    }

    // The bunny as our renderer draws it at kBunnyPx, for the SDL texture.
    Image bunny_picture() {
        renderer_->begin_frame({0, 0, 0, 0});
        renderer_->set_view_projection(ortho_pixels(kWidth, kHeight));
        // Drawn at y 688 from the bottom, the bunny fills the top 32 rows of the frame. The copy
        // below takes rows 0 to 31, so it relies on read_pixels giving the top row first.
        renderer_->draw_quad(bunny_at(0, kHeight - kBunnyPx));
        renderer_->end_frame();
        const Image frame = renderer_->read_pixels();
        Image picture{static_cast<int>(kBunnyPx), static_cast<int>(kBunnyPx), {}};
        for (int y = 0; y < picture.height; ++y) {
            // Steps over whole frame rows of 1280 * 4 = 5120 bytes but copies just the first 32 *
            // 4 = 128 of each, so row 2 starts at byte 10240.
            const auto row = frame.rgba.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4;
            picture.rgba.insert(picture.rgba.end(), row, row + picture.width * 4);
        }
        return picture;
    }

    void round(int count, Samples& samples) {
        // The SDL contender has drawn on its own context since the last round, so ours has to be
        // current again before any GL call, the direct glReadPixels included.
        display_->make_current();
        run_round(count, samples, [&](const Bunnies& bunnies) {
            renderer_->begin_frame({0.2f, 0.3f, 0.4f, 1});
            renderer_->set_view_projection(ortho_pixels(kWidth, kHeight));
            for (const Bunny& b : bunnies.all()) {
                renderer_->draw_quad(bunny_at(b.x, b.y));
            }
            renderer_->end_frame();
            std::uint8_t pixel[4];
            glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            display_->swap();
        });
    }

    int draw_calls() const { return renderer_->stats().draw_calls; }
    const std::string& gl_name() const { return gl_name_; }

private:
    // Scales by 32 and moves to (x, y). The zero pivot makes that point the lower-left corner, as
    // the limits in Bunnies assume.
    QuadDraw bunny_at(float x, float y) const {
        Matrix4 model(1.0f);
        model[0][0] = kBunnyPx;
        model[1][1] = kBunnyPx;
        model[3] = Vector4(x, y, 0, 1);
        return {.sprite = bunny_, .model = model, .pivot = {0, 0}};
    }

    // Declared before renderer_ so that it is destroyed after it; the renderer is built on this
    // display.
    std::unique_ptr<Display> display_;
    std::unique_ptr<Renderer> renderer_;
    SpriteId bunny_;
    std::string gl_name_;
};

class BareSdl {
public:
    // Goes from the texture back to the window, because destroying an SDL renderer also frees its
    // textures and would leave texture_ dangling. The checks cover a start that stopped halfway.
    ~BareSdl() {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        if (renderer_) {
            SDL_DestroyRenderer(renderer_);
        }
        if (window_) {
            SDL_DestroyWindow(window_);
        }
    }

    bool start(const Image& bunny) {
        // Bilinear sampling, as our renderer does, so both do the same work per pixel.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        window_ = SDL_CreateWindow("bunnymark", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        // A missing window also leaves renderer_ null, so the one check below catches both
        // failures.
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "bare SDL renderer unavailable: %s\n", SDL_GetError());
            return false;
        }
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer_, &info);
        backend_ = info.name;
        // The surface borrows the bytes of bunny without copying them, so bunny must live until
        // the texture is made; freeing the surface leaves them alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(bunny.rgba.data()), bunny.width, bunny.height, 32,
            bunny.width * 4, SDL_PIXELFORMAT_RGBA32);
        // SDL gives a texture its filtering when it is created, so the scale hint has to be set
        // before this call.
        texture_ = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        if (texture_ == nullptr) {
            std::fprintf(stderr, "bare SDL renderer has no texture: %s\n", SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        return true;
    }

    void round(int count, Samples& samples) {
        run_round(count, samples, [&](const Bunnies& bunnies) {
            // The same background as ours in bytes: 0.2, 0.3 and 0.4 times 255 give 51, 76.5
            // rounded to 77, and 102.
            SDL_SetRenderDrawColor(renderer_, 51, 77, 102, 255);
            SDL_RenderClear(renderer_);
            for (const Bunny& b : bunnies.all()) {
                // SDL counts y from the top.
                const SDL_FRect target{b.x, kHeight - b.y - kBunnyPx, kBunnyPx, kBunnyPx};
                SDL_RenderCopyF(renderer_, texture_, nullptr, &target);
            }
            // SDL may queue the copies; reading a pixel makes it send the queue first.
            const SDL_Rect one{0, 0, 1, 1};
            std::uint8_t pixel[4];
            SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, pixel, 4);
            SDL_RenderPresent(renderer_);
        });
    }

    const std::string& backend() const { return backend_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string backend_;
};

} // namespace

// Ours starts first because the SDL side takes its texture from our drawing. The exit code is 1
// when a contender cannot start; a missed target still returns 0.
int main() {
    Ours ours;
    if (!ours.start()) {
        std::fprintf(stderr, "our renderer could not start headless\n");
        return 1;
    }
    BareSdl sdl;
    if (!sdl.start(ours.bunny_picture())) {
        return 1;
    }

    std::printf("bunnymark: %dx%d headless, %g px sprites, %d frames each (%d rounds), GL %s\n",
                kWidth, kHeight, kBunnyPx, kRounds * kFramesPerRound, kRounds,
                ours.gl_name().c_str());
    std::printf("bare SDL renderer backend: %s\n\n", sdl.backend().c_str());
    std::printf("%8s %12s %12s %12s %12s %10s %11s %9s\n", "N", "ours mean", "ours p95", "SDL mean",
                "SDL p95", "p95 ratio", "draw calls", "target");
    for (int count : kCounts) {
        Samples ours_samples;
        Samples sdl_samples;
        for (int round = 0; round < kRounds; ++round) {
            ours.round(count, ours_samples);
            sdl.round(count, sdl_samples);
        }
        // Below 1 means ours is faster: 2.0 ms against 2.5 ms gives 0.80x. The verdict uses the
        // unrounded ratio, so 1.004 prints as 1.00x and still counts as missed.
        const double ratio = ours_samples.p95() / sdl_samples.p95();
        std::printf("%8d %9.3f ms %9.3f ms %9.3f ms %9.3f ms %9.2fx %11d %9s\n", count,
                    ours_samples.mean(), ours_samples.p95(), sdl_samples.mean(), sdl_samples.p95(),
                    ratio, ours.draw_calls(), ratio <= 1.0 ? "<= 1x met" : "<= 1x NO");
    }
    return 0;
}
