// Shared pieces of the renderer tests: a headless display and renderer, log capture, pixel reads.
#pragma once

#include "platform/engine/log.h"
#include "platform/render/renderer.h"
#include "platform/render/scene/sprite_renderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform::render::testing {

// Collects the error lines logged while it lives.
class ErrorCapture {
public:
    ErrorCapture() {
        set_log_sink([this](LogLevel level, std::string_view, std::string_view message) {
            if (level == LogLevel::Error) {
                errors.emplace_back(message);
            }
        });
    }
    ~ErrorCapture() { set_log_sink({}); }
    std::vector<std::string> errors;
};

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline void PrintTo(const Rgba& c, std::ostream* out) {
    *out << "rgba(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The pixel at (x, y) counted from the image's bottom-left, as screen positions are.
inline Rgba pixel_at(const Image& image, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// Model matrix of an axis-aligned rectangle in pixels, for quads with pivot (0, 0).
inline Matrix4 pixel_rect(float x, float y, float width, float height) {
    return glm::scale(glm::translate(Matrix4(1.0f), Vector3(x, y, 0)), Vector3(width, height, 1));
}

// Opens the headless display and renderer a test suite shares (opening GL is slow).
inline void open_shared_renderer(int width, int height, const char* assets, Display*& display,
                                 Renderer*& renderer) {
    display = Display::create({.width = width, .height = height, .headless = true}).release();
    ASSERT_NE(display, nullptr);
    renderer = Renderer::create(*display, {assets}).release();
    ASSERT_NE(renderer, nullptr);
}
inline void close_shared_renderer(Display*& display, Renderer*& renderer) {
    delete renderer;
    delete display;
    renderer = nullptr;
    display = nullptr;
}
// Draws the world's cameras and canvases once, as a frame of the game does, and reads it back.
inline Image draw_scene(World& world, Renderer& renderer) {
    SceneRenderer drawing(world, renderer);
    drawing.render();
    return renderer.read_pixels();
}

// A 64x64 headless display and renderer shared by a test suite, with fixtures as assets root.
class RendererTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    static void SetUpTestSuite() {
        open_shared_renderer(kSize, kSize, PIZZERIA_SOURCE_DIR "/tests/platform/render/fixtures",
                             display_, renderer_);
    }
    static void TearDownTestSuite() { close_shared_renderer(display_, renderer_); }

    // Starts a frame cleared to black under a pixel projection.
    Renderer& begin_pixel_frame() {
        renderer_->begin_frame({0, 0, 0, 1});
        renderer_->set_view_projection(ortho_pixels(kSize, kSize));
        return *renderer_;
    }
    // Draws one frame with the given quads and reads it back.
    Image draw_frame(const std::vector<QuadDraw>& quads) {
        Renderer& renderer = begin_pixel_frame();
        for (const QuadDraw& quad : quads) {
            renderer.draw_quad(quad);
        }
        renderer.end_frame();
        return renderer.read_pixels();
    }

    static inline Display* display_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
};

} // namespace platform::render::testing
