#include "platform/render/renderer.h"

#include "platform/render/detail/quad_batcher.h"
#include "platform/render/detail/rich_text.h"
#include "platform/render/detail/text_rasterizer.h"
#include "platform/render/detail/texture_store.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <unordered_map>

namespace platform::render {
namespace {

// Text, style and colour as one cache key.
std::string label_key(std::string_view text, const TextStyle& style) {
    std::string key(text);
    const int numbers[] = {style.size_px, style.wrap_width_px, static_cast<int>(style.align)};
    const float color[] = {style.color.r, style.color.g, style.color.b, style.color.a};
    key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key.append(reinterpret_cast<const char*>(color), sizeof color);
    return key;
}

std::uint8_t to_byte(float value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

struct Renderer::State {
    Display& display;
    detail::TextureStore textures;
    detail::QuadBatcher batcher;
    detail::TextRasterizer text;
    std::unordered_map<std::string, TextLabel> labels;
    ViewportRect viewport;
    Matrix4 view_projection{1.0f};
    FrameStats last_stats;
};

std::unique_ptr<Renderer> Renderer::create(Display& display, const RendererConfig& config) {
    auto state = std::unique_ptr<State>(new State{
        display, detail::TextureStore(config.assets_root), {}, {}, {}, {}, Matrix4(1.0f), {}});
    if (!state->batcher.init()) {
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

Renderer::Renderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

Renderer::~Renderer() {
    // GL objects belong to the display's context, which may not be the current one any more.
    state_->display.make_current();
}

SpriteId Renderer::load_sprite(const std::filesystem::path& path) {
    return state_->textures.load_sprite(path);
}

SpriteId Renderer::load_image(const std::filesystem::path& path) {
    return state_->textures.load_image(path);
}

SpriteId Renderer::create_texture(const Image& image, const std::string& name,
                                  TextureSampling sampling) {
    return state_->textures.create_texture(detail::premultiply(image), name, sampling);
}

void Renderer::release_texture(SpriteId id) {
    state_->textures.release_texture(id);
}

Vector2 Renderer::sprite_size_px(SpriteId id) const {
    return state_->textures.size_px(id);
}

TextLabel Renderer::render_text(std::string_view rich_text, const TextStyle& style) {
    std::string key = label_key(rich_text, style);
    if (const auto found = state_->labels.find(key); found != state_->labels.end()) {
        state_->textures.touch(found->second.sprite);
        return found->second;
    }
    const detail::PremultipliedPixels pixels =
        state_->text.render(detail::parse_rich_text(rich_text, style.color, style.size_px), style);
    const TextLabel label{state_->textures.create_label(pixels, key), pixels.width, pixels.height};
    state_->labels.emplace(std::move(key), label);
    return label;
}

void Renderer::begin_frame(const Color& clear) {
    for (const std::string& key : state_->textures.next_frame()) {
        state_->labels.erase(key);
    }
    state_->batcher.clear();
    state_->viewport = {0, 0, state_->display.drawable_width(), state_->display.drawable_height()};
    state_->view_projection = Matrix4(1.0f);
    glViewport(0, 0, state_->viewport.width, state_->viewport.height);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::set_viewport(const ViewportRect& viewport) {
    state_->viewport = viewport;
}

void Renderer::set_view_projection(const Matrix4& view_projection) {
    state_->view_projection = view_projection;
}

void Renderer::draw_quad(const QuadDraw& quad) {
    // Corners of the unit quad: the bottom-left one and the quad's two edges, in clip space.
    const Matrix4& camera = state_->view_projection;
    const Vector4 right = camera * quad.model[0];
    const Vector4 up = camera * quad.model[1];
    const Vector4 bottom_left = camera * quad.model[3] - right * quad.pivot.x - up * quad.pivot.y;
    const Vector4 corners[4] = {bottom_left, bottom_left + right, bottom_left + right + up,
                                bottom_left + up};

    // The on-screen size picks the SVG raster size; a corner behind the camera leaves it unknown.
    Vector2 screen_px{0, 0};
    if (corners[0].w > 1e-6f && corners[1].w > 1e-6f && corners[3].w > 1e-6f) {
        const Vector2 half_viewport(state_->viewport.width * 0.5f, state_->viewport.height * 0.5f);
        auto to_screen = [&](const Vector4& clip) {
            return Vector2(clip) / clip.w * half_viewport;
        };
        const Vector2 origin = to_screen(corners[0]);
        screen_px = {glm::length(to_screen(corners[1]) - origin) / std::abs(quad.uv.width),
                     glm::length(to_screen(corners[3]) - origin) / std::abs(quad.uv.height)};
    }
    const unsigned texture = state_->textures.texture_for(quad.sprite, screen_px);
    if (texture == 0) {
        return;
    }

    const std::uint8_t tint[4] = {to_byte(quad.tint.r * quad.tint.a),
                                  to_byte(quad.tint.g * quad.tint.a),
                                  to_byte(quad.tint.b * quad.tint.a), to_byte(quad.tint.a)};
    // Texture rows run from the image's top, uv from its bottom.
    const float u0 = quad.uv.x;
    const float u1 = quad.uv.x + quad.uv.width;
    const float v0 = 1.0f - quad.uv.y;
    const float v1 = 1.0f - (quad.uv.y + quad.uv.height);
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    detail::Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {corners[i].x, corners[i].y, corners[i].z, corners[i].w, uvs[i][0],
                       uvs[i][1],    tint[0],      tint[1],      tint[2],      tint[3]};
    }
    state_->batcher.add(texture, quad.stencil, quad.stencil_ref, state_->viewport, vertices);
}

void Renderer::end_frame() {
    const int draw_calls = state_->batcher.draw();
    state_->last_stats = {state_->batcher.quad_count(), draw_calls,
                          state_->textures.rasterised_this_frame()};
    state_->batcher.clear();
}

Image Renderer::read_pixels() const {
    const int width = state_->display.drawable_width();
    const int height = state_->display.drawable_height();
    std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> top_down(bottom_up.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&top_down[y * row], &bottom_up[(height - 1 - y) * row], row);
    }
    return detail::unpremultiply(width, height, std::move(top_down));
}

FrameStats Renderer::stats() const {
    return state_->last_stats;
}

} // namespace platform::render
