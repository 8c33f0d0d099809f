#include "platform/render/renderer.h"

#include "platform/engine/log.h"
#include "platform/render/detail/quad_batcher.h"
#include "platform/render/detail/rich_text.h"
#include "platform/render/detail/text_rasterizer.h"
#include "platform/render/detail/texture_store.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <epoxy/gl.h>
#include <iterator>
#include <limits>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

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

// At most this many frames wait for the GPU; the next one waits for the oldest to finish.
// Without the limit the driver queues frames, and their memory, without bound.
constexpr std::size_t kFramesInFlight = 2;

// The area of a quad (convex, corners in normalised device coordinates) that lies on screen.
// Cut by the four sides of the [-1, 1] square it has at most eight corners; they are kept in
// place, since every quad of every frame is measured.
float area_on_screen(const std::array<Vector2, 4>& corners) {
    std::array<Vector2, 8> polygon, kept;
    std::copy(corners.begin(), corners.end(), polygon.begin());
    std::size_t size = corners.size();
    // Clipped against each side of the [-1, 1] square in turn.
    for (int axis = 0; axis < 2; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            std::size_t count = 0;
            for (std::size_t i = 0; i < size; ++i) {
                const Vector2 a = polygon[i];
                const Vector2 b = polygon[(i + 1) % size];
                const float da = side * (side - a[axis]);
                const float db = side * (side - b[axis]);
                if (da >= 0) {
                    kept[count++] = a;
                }
                if ((da >= 0) != (db >= 0)) {
                    kept[count++] = a + (b - a) * (da / (da - db));
                }
            }
            polygon = kept;
            size = count;
        }
    }
    float twice_area = 0;
    for (std::size_t i = 0; i < size; ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % size];
        twice_area += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice_area) * 0.5f;
}

// Where [lo, hi] of the quad's texture range [start, start + extent] lies along the quad,
// as fractions of its side, low first.
std::pair<float, float> fraction_of_side(float lo, float hi, float start, float extent) {
    float a = (lo - start) / extent;
    float b = (hi - start) / extent;
    if (a > b) {
        std::swap(a, b);
    }
    return {std::max(a, 0.0f), std::min(b, 1.0f)};
}

// Whether the quad with these clip-space corners lies wholly beyond one edge of the view (or
// behind the eye), so that nothing of it shows.
bool outside_view(const Vector4 (&corners)[4]) {
    const auto all = [&](auto outside) {
        return std::all_of(std::begin(corners), std::end(corners), outside);
    };
    return all([](const Vector4& c) { return c.x > c.w; }) ||
           all([](const Vector4& c) { return c.x < -c.w; }) ||
           all([](const Vector4& c) { return c.y > c.w; }) ||
           all([](const Vector4& c) { return c.y < -c.w; }) ||
           all([](const Vector4& c) { return c.w <= 0; });
}

// Corners that land this close to a pixel's centre may be rounded to either side of it by the
// rasteriser, so what one quad hides of another is judged this much on the safe side.
constexpr float kEdgeMarginPx = 1.0f / 64;
// Below this, a corner is taken to lie at or behind the eye.
constexpr float kMinW = 1e-6f;
// The largest opaque covers of a frame that what is below them is checked against: a few
// backgrounds and panels hide nearly everything that is hidden, and thousands of sprites must
// not cost thousands of checks each.
constexpr std::size_t kMaxCovers = 8;

// A rectangle in drawable pixels, origin bottom-left.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The pixels whose centres a rectangle covers: columns x0..x1 and rows y0..y1, inclusive. A
// quad draws exactly the pixels whose centres it covers.
struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;

    bool empty() const { return x0 > x1 || y0 > y1; }
    long area() const { return empty() ? 0 : static_cast<long>(x1 - x0 + 1) * (y1 - y0 + 1); }
    bool contains(const Span& o) const {
        return o.empty() || (x0 <= o.x0 && y0 <= o.y0 && o.x1 <= x1 && o.y1 <= y1);
    }
    Span within(const Span& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // The pixels a box may draw, or (by a negative margin) surely draws, whichever way the
    // rasteriser rounds its corners.
    static Span of(const Box& box, float margin) {
        const auto first = [&](float edge) {
            return static_cast<int>(std::ceil(edge - 0.5f - margin));
        };
        const auto last = [&](float edge) {
            return static_cast<int>(std::floor(edge - 0.5f + margin));
        };
        return {first(box.x0), first(box.y0), last(box.x1), last(box.y1)};
    }
    static Span of(const ViewportRect& viewport) {
        return {viewport.x, viewport.y, viewport.x + viewport.width - 1,
                viewport.y + viewport.height - 1};
    }
};

// Adds a cover to the largest ones, in place of the smallest once there are kMaxCovers.
void keep_cover(std::vector<Span>& covers, const Span& cover) {
    if (covers.size() < kMaxCovers) {
        covers.push_back(cover);
        return;
    }
    const auto smallest =
        std::min_element(covers.begin(), covers.end(),
                         [](const Span& a, const Span& b) { return a.area() < b.area(); });
    if (smallest->area() < cover.area()) {
        *smallest = cover;
    }
}

// Where a point in clip space lands on the drawable, in pixels.
Vector2 to_pixels(const Vector4& clip, const ViewportRect& viewport) {
    const Vector2 ndc = Vector2(clip) / clip.w;
    return {viewport.x + (ndc.x + 1) * 0.5f * viewport.width,
            viewport.y + (ndc.y + 1) * 0.5f * viewport.height};
}

// Where a quad's unit square lands on its texture, as (u at s = 0, v at t = 0, du/ds, dv/dt):
// texture rows run from the image's top, uv from its bottom, and the texture may hold only part
// of the picture.
Vector4 square_to_uv(const UvRect& uv, const UvRect& stored) {
    return {(uv.x - stored.x) / stored.width, 1.0f - (uv.y - stored.y) / stored.height,
            uv.width / stored.width, -uv.height / stored.height};
}

// How the sprite shader tells whether a mask covers a pixel: the placed mask's unit square as
// seen from the drawable's pixels, and its texture; null when it covers nothing.
std::optional<detail::MaskPicture> mask_picture(const Vector4& bottom_left, const Vector4& right,
                                                const Vector4& up, const ViewportRect& viewport,
                                                const UvRect& uv, const detail::TextureView& view,
                                                const Vector4& drawn) {
    // A point of clip space in homogeneous drawable pixels, which the square maps to linearly.
    const auto on_drawable = [&](const Vector4& clip) {
        return Vector3(viewport.x * clip.w + (clip.x + clip.w) * 0.5f * viewport.width,
                       viewport.y * clip.w + (clip.y + clip.w) * 0.5f * viewport.height, clip.w);
    };
    const glm::mat3 square_to_drawable(on_drawable(right), on_drawable(up),
                                       on_drawable(bottom_left));
    if (!(std::abs(glm::determinant(square_to_drawable)) > 0)) {
        return std::nullopt;
    }
    return detail::MaskPicture{view.texture, glm::inverse(square_to_drawable), drawn,
                               square_to_uv(uv, view.stored)};
}

// A translucent layer of one colour over the whole screen is not drawn over everything again:
// its colour is washed into each quad below it (see QuadBatcher::add) and into the clear. A
// wash is a premultiplied colour; transparent black washes nothing.
constexpr Color kNoWash{0, 0, 0, 0};

// The wash of a layer of premultiplied `layer` under `wash`: what both together do to a colour.
Color wash_under(const Color& wash, const Color& layer) {
    return {layer.r * (1 - wash.a) + wash.r, layer.g * (1 - wash.a) + wash.g,
            layer.b * (1 - wash.a) + wash.b, 1 - (1 - wash.a) * (1 - layer.a)};
}

// An opaque colour washed.
Color washed(const Color& colour, const Color& wash) {
    return {colour.r * (1 - wash.a) + wash.r, colour.g * (1 - wash.a) + wash.g,
            colour.b * (1 - wash.a) + wash.b, 1};
}

// Whether the quad with these clip-space corners (all in front of the eye) covers every pixel
// of the viewport, by a margin.
bool covers_viewport(const std::array<Vector4, 4>& corners, const ViewportRect& viewport) {
    std::array<Vector2, 4> ndc;
    for (std::size_t i = 0; i < 4; ++i) {
        ndc[i] = Vector2(corners[i]) / corners[i].w;
    }
    const auto cross = [](Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; };
    const float turn = cross(ndc[1] - ndc[0], ndc[2] - ndc[1]) > 0 ? 1.0f : -1.0f;
    // The centres of the viewport's outermost pixels, and a margin beyond them.
    const Vector2 reach(1 - (1 - 2 * kEdgeMarginPx) / static_cast<float>(viewport.width),
                        1 - (1 - 2 * kEdgeMarginPx) / static_cast<float>(viewport.height));
    for (const Vector2 point : {Vector2(-reach.x, -reach.y), Vector2(reach.x, -reach.y),
                                Vector2(reach.x, reach.y), Vector2(-reach.x, reach.y)}) {
        for (std::size_t i = 0; i < 4; ++i) {
            const Vector2 edge = ndc[(i + 1) % 4] - ndc[i];
            if (turn * cross(edge, point - ndc[i]) < 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// A quad in clip space waiting for its texture: the corners of its whole unit square and the
// two edges from the first corner, and what it is drawn with.
struct Renderer::Pending {
    Vector4 corners[4];
    Vector4 right, up;
    UvRect uv;
    std::uint8_t tint[4];
    MaskMode mask;
    MaskSetId masks;
    ViewportRect viewport;
    SpriteId sprite;
    Vector2 screen_px;
    // Filled in at end_frame: the texture, the part of the unit square that is drawn (fractions
    // of its two edges) and what is washed over it; `drawn` is false once it is left out.
    detail::TextureView view;
    float s0 = 0, s1 = 1, t0 = 0, t1 = 1;
    Color wash = kNoWash;
    bool drawn = false;
    // Every pixel it draws is opaque, so it needs no blending.
    bool solid = false;

    Vector4 corner(float s, float t) const { return corners[0] + right * s + up * t; }
    // The drawn part's corners in clip space, in the order of `corners`.
    std::array<Vector4, 4> drawn_corners() const {
        return {corner(s0, t0), corner(s1, t0), corner(s1, t1), corner(s0, t1)};
    }
};

namespace {

// A quad that is a rectangle of the screen, its sides along the screen's: where its unit square
// lands in drawable pixels.
struct OnScreen {
    Vector2 origin, across, along; // the point at s = t = 0, and the two edges

    // The pixels of the part [s0, s1] x [t0, t1] of the unit square.
    Box part(float s0, float s1, float t0, float t1) const {
        const Vector2 a = origin + across * s0 + along * t0;
        const Vector2 b = origin + across * s1 + along * t1;
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The range of s (`along_t` false) or t that lands within the pixels of `box`.
    std::pair<float, float> range(const Box& box, bool along_t) const {
        const Vector2 edge = along_t ? along : across;
        const float lo = glm::dot(Vector2(box.x0, box.y0) - origin, edge) / glm::dot(edge, edge);
        const float hi = glm::dot(Vector2(box.x1, box.y1) - origin, edge) / glm::dot(edge, edge);
        return {std::min(lo, hi), std::max(lo, hi)};
    }
};

// Where the quad lands on the drawable when that is an upright rectangle: it faces the camera
// square on (all corners at one depth) and is neither turned nor sheared.
std::optional<OnScreen> on_screen(const Vector4 (&corners)[4], const ViewportRect& viewport) {
    const Vector4& c = corners[0];
    const Vector4 tips[2] = {corners[1], corners[3]};
    if (!(c.w > kMinW) || std::any_of(std::begin(tips), std::end(tips), [&](const Vector4& t) {
            return std::abs(t.w - c.w) > 1e-5f * c.w;
        })) {
        return std::nullopt;
    }
    const Vector2 origin = to_pixels(c, viewport);
    const OnScreen screen{origin, to_pixels(tips[0], viewport) - origin,
                          to_pixels(tips[1], viewport) - origin};
    // Each edge runs along one axis, to within a thousandth of a pixel over its length.
    const auto upright = [](Vector2 edge) {
        return std::min(std::abs(edge.x), std::abs(edge.y)) <= 1e-3f;
    };
    const bool crossed = (std::abs(screen.across.x) > std::abs(screen.across.y)) ==
                         (std::abs(screen.along.x) > std::abs(screen.along.y));
    if (!upright(screen.across) || !upright(screen.along) || crossed) {
        return std::nullopt;
    }
    return screen;
}

} // namespace

struct Renderer::State {
    State(Display& display, const RendererConfig& config)
        : display(display), textures(config.assets_root, config.raster_cache_bytes),
          skip_hidden(config.skip_hidden) {}

    Display& display;
    detail::TextureStore textures;
    detail::QuadBatcher batcher;
    detail::TextRasterizer text;
    std::unordered_map<std::string, TextLabel> labels;
    ViewportRect viewport;
    Matrix4 view_projection{1.0f};
    FrameStats last_stats;
    // Normalised screen area the frame's quads cover so far.
    float fill = 0;
    // The frame's quads, kept until end_frame has made the rasters they need.
    std::vector<Pending> pending;
    // The picture and size last asked for by pend and by place, and what place found: runs of
    // one picture at one size (particles, a field of sprites) are looked up once. Forgotten
    // when the frame begins and once its rasters are made.
    std::optional<std::pair<SpriteId, Vector2>> last_prepared;
    std::optional<std::pair<SpriteId, Vector2>> last_placed;
    detail::TextureView last_placed_view;
    // The frame's mask sets, by MaskSetId, kept the same way.
    std::vector<std::vector<Pending>> mask_sets;
    // Whether a set of too many masks has been logged.
    bool told_too_many_masks = false;
    // One fence per frame queued for the GPU, oldest first.
    std::deque<GLsync> in_flight;
    bool fences = true;
    bool skip_hidden;
    // What the frame is cleared to, at end_frame.
    Color clear;
    // Whether the driver has made the sprite shaders' code for pictures with and without
    // blending.
    bool shaders_warm = false;
    // Whether the next frame draws pictures from half-sized rasters.
    bool draft_next = false;

    // The software driver makes a shader's machine code the first time it draws with it, some
    // milliseconds for each kind of draw. A scene's first frame has its pictures drawn first
    // on other threads; meanwhile the other sprite shaders are compiled, and an empty quad is
    // drawn each way most of the frame's pictures will be (a raster-like texture, blended and
    // not). A first frame usually fades in: a translucent layer over the whole screen, which
    // the pictures below take as a wash; otherwise most are untinted.
    void warm_up_shaders() {
        shaders_warm = true;
        batcher.build_other_programs();
        const ViewportRect whole{0, 0, display.drawable_width(), display.drawable_height()};
        const bool fades = std::any_of(pending.begin(), pending.end(), [&](const Pending& quad) {
            return quad.tint[3] < 255 && quad.screen_px.x >= static_cast<float>(whole.width) &&
                   quad.screen_px.y >= static_cast<float>(whole.height);
        });
        const Color wash = fades ? Color{0, 0, 0, 0.5f} : kNoWash;
        const unsigned texture = textures.raster_sample();
        // All four corners on one point: the driver still builds the shader for the draw, and
        // no pixel is touched.
        const detail::Vertex corner[4] = {{-1, -1, 0, 1, 0, 0, 255, 255, 255, 255},
                                          {-1, -1, 0, 1, 1, 0, 255, 255, 255, 255},
                                          {-1, -1, 0, 1, 1, 1, 255, 255, 255, 255},
                                          {-1, -1, 0, 1, 0, 1, 255, 255, 255, 255}};
        for (const bool blend : {true, false}) {
            batcher.add(texture, blend, MaskMode::None, -1, whole, wash, corner);
        }
        batcher.draw();
        batcher.clear();
        glFlush();
    }

    // Adds the quad as it waits for end_frame to `into`, with its picture's raster asked for,
    // unless it would show nothing.
    void pend(const QuadDraw& quad, std::vector<Pending>& into);
    // Finds the quad's texture and the part of it that shows anything.
    void place(Pending& quad);
    // Cuts an upright quad back to its viewport: the driver cuts what crosses the viewport's
    // edges into triangles, which it fills more slowly than rectangles.
    static void keep_within_viewport(Pending& quad, const OnScreen& screen);
    // Cuts back each side of a quad that a cover lies across the whole of.
    static void cut_back(Pending& quad, const OnScreen& screen, const std::vector<Span>& covered);
    // The pixels that a quad drawn opaque where its picture is (at full tint, uncut by masks)
    // surely covers with opaque ones.
    static Span opaque_cover(const Pending& quad, const OnScreen& screen);
    // Leaves out the quads that later opaque ones hide and cuts away the part of a quad that
    // they hide along a whole side, and folds washes of one colour over the whole screen into
    // the quads below them; returns the washed colour to clear to.
    Color leave_out_hidden();
    // Lays out one placed quad and adds it to the batches.
    void emit(const Pending& quad);

    // Stops using fences for good: every frame is finished before the next one starts.
    void finish_frames(std::string_view why) {
        log_warning("render", std::string(why) + "; finishing every frame instead");
        fences = false;
        for (GLsync fence : in_flight) {
            glDeleteSync(fence);
        }
        in_flight.clear();
        glFinish();
    }

    // Waits until fewer than `frames` frames are queued.
    void wait_for_frames(std::size_t frames) {
        while (fences && in_flight.size() >= frames) {
            GLenum result = GL_TIMEOUT_EXPIRED;
            while (result == GL_TIMEOUT_EXPIRED) {
                result = glClientWaitSync(in_flight.front(), GL_SYNC_FLUSH_COMMANDS_BIT,
                                          GLuint64{1'000'000'000});
            }
            if (result == GL_WAIT_FAILED) {
                finish_frames("waiting for a frame's fence failed (a lost GL context?)");
                return;
            }
            glDeleteSync(in_flight.front());
            in_flight.pop_front();
        }
    }

    // Marks the end of the frame's GPU work.
    void queue_frame() {
        if (!fences) {
            glFinish();
            return;
        }
        if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) {
            in_flight.push_back(fence);
        } else {
            finish_frames("the GL driver cannot make fences");
        }
    }
};

std::unique_ptr<Renderer> Renderer::create(Display& display, const RendererConfig& config) {
    auto state = std::make_unique<State>(display, config);
    if (!state->batcher.init()) {
        return nullptr;
    }
    if (!config.frame_fences) {
        state->finish_frames("frame fences are switched off");
    } else if (!epoxy_has_gl_extension("GL_ARB_sync") && epoxy_gl_version() < 32) {
        state->finish_frames("the GL driver has no fences");
    }
    return std::unique_ptr<Renderer>(new Renderer(std::move(state)));
}

Renderer::Renderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

Renderer::~Renderer() {
    // GL objects belong to the display's context, which may not be the current one any more.
    state_->display.make_current();
    for (GLsync fence : state_->in_flight) {
        glDeleteSync(fence);
    }
}

SpriteId Renderer::load_sprite(const std::filesystem::path& path) {
    return state_->textures.load_sprite(path);
}

void Renderer::draft_next_frame() {
    state_->draft_next = true;
}

void Renderer::load_sprites(const std::vector<std::filesystem::path>& paths) {
    state_->textures.load_sprites(paths);
}

void Renderer::preload_sprites(const std::vector<std::filesystem::path>& paths) {
    state_->textures.preload_sprites(paths);
}

SpriteId Renderer::load_image(const std::filesystem::path& path) {
    return state_->textures.load_image(path);
}

SpriteId Renderer::create_texture(Image image, const std::string& name, TextureSampling sampling) {
    return state_->textures.create_texture(detail::premultiply(std::move(image)), name, sampling);
}

bool Renderer::update_texture(SpriteId id, const Image& image) {
    // A video's pictures are opaque: they go up as they are, without a premultiplied copy.
    bool opaque = true;
    for (std::size_t alpha = 3; alpha < image.rgba.size() && opaque; alpha += 4) {
        opaque = image.rgba[alpha] == 255;
    }
    if (opaque) {
        return state_->textures.update_texture(id, image.rgba.data(), image.width, image.height,
                                               true);
    }
    const detail::PremultipliedPixels pixels = detail::premultiply(image);
    return state_->textures.update_texture(id, pixels.rgba.data(), pixels.width, pixels.height,
                                           false);
}

Image Renderer::read_texture(SpriteId id) const {
    std::optional<detail::PremultipliedPixels> pixels = state_->textures.read_texture(id);
    if (!pixels) {
        return {};
    }
    return detail::unpremultiply(pixels->width, pixels->height, std::move(pixels->rgba));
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
    state_->wait_for_frames(kFramesInFlight);
    state_->viewport = {0, 0, state_->display.drawable_width(), state_->display.drawable_height()};
    state_->textures.set_screen_pixels(static_cast<std::size_t>(state_->viewport.width) *
                                       static_cast<std::size_t>(state_->viewport.height));
    for (const std::string& key : state_->textures.next_frame()) {
        state_->labels.erase(key);
    }
    state_->textures.set_draft(state_->draft_next);
    state_->draft_next = false;
    state_->batcher.clear();
    state_->pending.clear();
    state_->mask_sets.clear();
    state_->last_prepared.reset();
    state_->fill = 0;
    state_->view_projection = Matrix4(1.0f);
    state_->clear = clear;
}

void Renderer::set_viewport(const ViewportRect& viewport) {
    state_->viewport = viewport;
}

void Renderer::set_view_projection(const Matrix4& view_projection) {
    state_->view_projection = view_projection;
}

void Renderer::draw_quad(const QuadDraw& quad) {
    state_->pend(quad, state_->pending);
}

MaskSetId Renderer::add_masks(std::span<const QuadDraw> masks) {
    std::vector<Pending>& set = state_->mask_sets.emplace_back();
    for (const QuadDraw& mask : masks) {
        state_->pend(mask, set);
    }
    if (set.size() > static_cast<std::size_t>(kMaxMasks)) {
        if (!state_->told_too_many_masks) {
            state_->told_too_many_masks = true;
            log_warning("render", "a sprite is cut by " + std::to_string(set.size()) +
                                      " masks at once; only the first " +
                                      std::to_string(kMaxMasks) + " count");
        }
        set.resize(kMaxMasks);
    }
    return {static_cast<int>(state_->mask_sets.size()) - 1};
}

void Renderer::State::pend(const QuadDraw& quad, std::vector<Pending>& into) {
    // Corners of the unit quad: the bottom-left one and the quad's two edges, in clip space.
    const Matrix4& camera = view_projection;
    const Vector4 right = camera * quad.model[0];
    const Vector4 up = camera * quad.model[1];
    const Vector4 bottom_left = camera * quad.model[3] - right * quad.pivot.x - up * quad.pivot.y;
    const Vector4 corners[4] = {bottom_left, bottom_left + right, bottom_left + right + up,
                                bottom_left + up};

    // What shows nothing needs no texture: an off-screen or hidden picture is not rasterised.
    if (outside_view(corners)) {
        return;
    }
    // The on-screen size picks the SVG raster size; a corner behind the camera leaves it unknown.
    Vector2 screen_px{0, 0};
    if (corners[0].w > 1e-6f && corners[1].w > 1e-6f && corners[3].w > 1e-6f) {
        const Vector2 half_viewport(viewport.width * 0.5f, viewport.height * 0.5f);
        auto to_screen = [&](const Vector4& clip) {
            return Vector2(clip) / clip.w * half_viewport;
        };
        const Vector2 origin = to_screen(corners[0]);
        const float across = glm::length(to_screen(corners[1]) - origin);
        const float along = glm::length(to_screen(corners[3]) - origin);
        // A quad scaled to nothing (a pop-in's first frames) covers no pixel.
        if (!(across > 0 && along > 0)) {
            return;
        }
        screen_px = {across / std::abs(quad.uv.width), along / std::abs(quad.uv.height)};
    }
    // A fully transparent tint adds nothing, and makes no mask.
    const std::uint8_t alpha = to_byte(quad.tint.a);
    if (alpha == 0) {
        return;
    }
    Pending& pending = into.emplace_back(
        Pending{{},
                right,
                up,
                quad.uv,
                {to_byte(quad.tint.r * quad.tint.a), to_byte(quad.tint.g * quad.tint.a),
                 to_byte(quad.tint.b * quad.tint.a), alpha},
                quad.mask,
                quad.masks,
                viewport,
                quad.sprite,
                screen_px});
    std::copy(std::begin(corners), std::end(corners), pending.corners);
    if (const std::pair picture(quad.sprite, screen_px); last_prepared != picture) {
        last_prepared = picture;
        textures.prepare(quad.sprite, screen_px);
    }
}

void Renderer::State::place(Pending& quad) {
    const std::pair picture(quad.sprite, quad.screen_px);
    if (last_placed != picture) {
        last_placed = picture;
        last_placed_view = textures.texture_for(quad.sprite, quad.screen_px);
    }
    quad.view = last_placed_view;
    // Only the part of the texture that shows anything is drawn: transparent margins of a
    // picture would cost the same fill as its visible pixels.
    const UvRect& content = quad.view.content;
    std::tie(quad.s0, quad.s1) =
        fraction_of_side(content.x, content.x + content.width, quad.uv.x, quad.uv.width);
    std::tie(quad.t0, quad.t1) =
        fraction_of_side(content.y, content.y + content.height, quad.uv.y, quad.uv.height);
    quad.drawn = quad.view.texture != 0 && quad.s0 < quad.s1 && quad.t0 < quad.t1;
    if (quad.drawn) {
        if (const std::optional<OnScreen> screen = on_screen(quad.corners, quad.viewport)) {
            keep_within_viewport(quad, *screen);
        }
    }
}

void Renderer::State::keep_within_viewport(Pending& quad, const OnScreen& screen) {
    // A hair inside the edges, so that no corner lands past one by a rounding error: finer than
    // the rasteriser places corners, so no pixel changes.
    constexpr float kInsetPx = 1.0f / 256;
    const ViewportRect& viewport = quad.viewport;
    const Box inside{viewport.x + kInsetPx, viewport.y + kInsetPx,
                     viewport.x + viewport.width - kInsetPx,
                     viewport.y + viewport.height - kInsetPx};
    for (const bool along_t : {false, true}) {
        const auto [lo, hi] = screen.range(inside, along_t);
        float& first = along_t ? quad.t0 : quad.s0;
        float& last = along_t ? quad.t1 : quad.s1;
        first = std::max(first, lo);
        last = std::min(last, hi);
    }
    quad.drawn = quad.s0 < quad.s1 && quad.t0 < quad.t1;
}

void Renderer::State::cut_back(Pending& quad, const OnScreen& screen,
                               const std::vector<Span>& covered) {
    const Span viewport = Span::of(quad.viewport);
    const bool t_runs_up = std::abs(screen.along.y) > std::abs(screen.along.x);
    for (const Span& cover : covered) {
        const Box part = screen.part(quad.s0, quad.s1, quad.t0, quad.t1);
        const Span seen = Span::of(part, kEdgeMarginPx).within(viewport);
        // The cut lies halfway between the last covered pixel centre and the first uncovered.
        Box kept = part;
        if (cover.x0 <= seen.x0 && seen.x1 <= cover.x1) {
            if (cover.y0 <= seen.y0 && cover.y1 >= seen.y0) {
                kept.y0 = static_cast<float>(cover.y1 + 1);
            } else if (cover.y1 >= seen.y1 && cover.y0 <= seen.y1) {
                kept.y1 = static_cast<float>(cover.y0);
            }
        } else if (cover.y0 <= seen.y0 && seen.y1 <= cover.y1) {
            if (cover.x0 <= seen.x0 && cover.x1 >= seen.x0) {
                kept.x0 = static_cast<float>(cover.x1 + 1);
            } else if (cover.x1 >= seen.x1 && cover.x0 <= seen.x1) {
                kept.x1 = static_cast<float>(cover.x0);
            }
        }
        const bool across_rows = kept.y0 != part.y0 || kept.y1 != part.y1;
        if (!across_rows && kept.x0 == part.x0 && kept.x1 == part.x1) {
            continue;
        }
        // Cut along whichever of the quad's edges runs across the cut.
        const bool along_t = across_rows == t_runs_up;
        const auto [lo, hi] = screen.range(kept, along_t);
        float& first = along_t ? quad.t0 : quad.s0;
        float& last = along_t ? quad.t1 : quad.s1;
        first = std::max(first, lo);
        last = std::min(last, hi);
    }
}

Span Renderer::State::opaque_cover(const Pending& quad, const OnScreen& screen) {
    const UvRect solid = quad.view.opaque ? UvRect{} : quad.view.opaque_part;
    const auto [s0, s1] =
        fraction_of_side(solid.x, solid.x + solid.width, quad.uv.x, quad.uv.width);
    const auto [t0, t1] =
        fraction_of_side(solid.y, solid.y + solid.height, quad.uv.y, quad.uv.height);
    const Box part = screen.part(std::max(s0, quad.s0), std::min(s1, quad.s1),
                                 std::max(t0, quad.t0), std::min(t1, quad.t1));
    return Span::of(part, -kEdgeMarginPx).within(Span::of(quad.viewport));
}

Color Renderer::State::leave_out_hidden() {
    const ViewportRect whole{0, 0, display.drawable_width(), display.drawable_height()};
    // A wash can be folded into what is below it only where everything below is opaque.
    const bool opaque_below = to_byte(clear.a) == 255;
    // Smaller covers hide too little to be worth checking every quad below against.
    const float min_cover_area = static_cast<float>(whole.width) * whole.height / 64;
    // Rectangles of pixels that quads drawn later cover with opaque ones.
    std::vector<Span> covered;
    Color wash = kNoWash;
    for (auto quad = pending.rbegin(); quad != pending.rend(); ++quad) {
        if (!quad->drawn) {
            continue;
        }
        quad->wash = wash;
        const bool plain = quad->mask == MaskMode::None;
        const bool may_wash = opaque_below && plain && quad->view.flat && quad->viewport == whole;
        const bool may_cover = plain && quad->tint[3] == 255 &&
                               quad->screen_px.x * quad->screen_px.y >= min_cover_area &&
                               (quad->view.opaque || quad->view.opaque_part.width > 0);
        if (covered.empty() && !may_wash && !may_cover) {
            continue;
        }
        const std::array<Vector4, 4> corners = quad->drawn_corners();
        if (std::any_of(corners.begin(), corners.end(),
                        [](const Vector4& c) { return !(c.w > kMinW); })) {
            continue;
        }
        if (!covered.empty()) {
            Box bounds{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
            for (const Vector4& corner : corners) {
                const Vector2 p = to_pixels(corner, quad->viewport);
                bounds = {std::min(bounds.x0, p.x), std::min(bounds.y0, p.y),
                          std::max(bounds.x1, p.x), std::max(bounds.y1, p.y)};
            }
            const Span shows = Span::of(bounds, kEdgeMarginPx).within(Span::of(quad->viewport));
            if (std::any_of(covered.begin(), covered.end(),
                            [&](const Span& c) { return c.contains(shows); })) {
                quad->drawn = false;
                continue;
            }
        }
        if (may_wash && covers_viewport(corners, whole)) {
            const Color& flat = *quad->view.flat;
            wash = wash_under(wash, {flat.r * quad->tint[0] / 255, flat.g * quad->tint[1] / 255,
                                     flat.b * quad->tint[2] / 255, flat.a * quad->tint[3] / 255});
            quad->drawn = false;
            if (wash.a >= 1) {
                keep_cover(covered, Span::of(whole));
            }
            continue;
        }
        const std::optional<OnScreen> screen = on_screen(quad->corners, quad->viewport);
        if (!screen) {
            continue;
        }
        cut_back(*quad, *screen, covered);
        if (may_cover) {
            const Span cover = opaque_cover(*quad, *screen);
            const Span drawn =
                Span::of(screen->part(quad->s0, quad->s1, quad->t0, quad->t1), kEdgeMarginPx)
                    .within(Span::of(quad->viewport));
            quad->solid = cover.contains(drawn);
            if (static_cast<float>(cover.area()) >= min_cover_area) {
                keep_cover(covered, cover);
            }
        }
    }
    return washed(clear, wash);
}

void Renderer::State::emit(const Pending& quad) {
    const detail::TextureView& view = quad.view;
    const float s0 = quad.s0, s1 = quad.s1, t0 = quad.t0, t1 = quad.t1;
    if (!(s0 < s1 && t0 < t1)) {
        return;
    }
    const std::array<Vector4, 4> trimmed = quad.drawn_corners();
    if (std::all_of(trimmed.begin(), trimmed.end(),
                    [](const Vector4& corner) { return corner.w > kMinW; })) {
        std::array<Vector2, 4> ndc;
        for (std::size_t i = 0; i < ndc.size(); ++i) {
            ndc[i] = Vector2(trimmed[i]) / trimmed[i].w;
        }
        const float screen_area = static_cast<float>(display.drawable_width()) *
                                  static_cast<float>(display.drawable_height());
        if (screen_area > 0) {
            fill += area_on_screen(ndc) * 0.25f * static_cast<float>(quad.viewport.width) *
                    static_cast<float>(quad.viewport.height) / screen_area;
        }
    }

    const Vector4 to_uv = square_to_uv(quad.uv, view.stored);
    const float u0 = to_uv.x + to_uv.z * s0;
    const float u1 = to_uv.x + to_uv.z * s1;
    const float v0 = to_uv.y + to_uv.w * t0;
    const float v1 = to_uv.y + to_uv.w * t1;
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const std::uint8_t(&tint)[4] = quad.tint;
    detail::Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = {trimmed[i].x, trimmed[i].y, trimmed[i].z, trimmed[i].w, uvs[i][0],
                       uvs[i][1],    tint[0],      tint[1],      tint[2],      tint[3]};
    }
    // Opaque pictures at full tint replace what is below, so they need no blending; nor does a
    // picture whose part that shows is all opaque.
    const bool blend = !((view.opaque || quad.solid) && tint[3] == 255);
    batcher.add(view.texture, blend, quad.mask, quad.masks.value, quad.viewport, quad.wash,
                vertices);
}

void Renderer::end_frame() {
    // The frame's missing rasters are made together, then its quads are laid out in the order
    // they were submitted. The first time, the sprite shaders are drawn with once meanwhile.
    state_->textures.rasterise_prepared(
        state_->shaders_warm ? std::function<void()>{} : [this] { state_->warm_up_shaders(); });
    state_->last_placed.reset();
    for (Pending& quad : state_->pending) {
        state_->place(quad);
    }
    for (std::vector<Pending>& set : state_->mask_sets) {
        std::vector<detail::MaskPicture> pictures;
        for (Pending& mask : set) {
            state_->place(mask);
            if (!mask.drawn) {
                continue;
            }
            if (auto picture =
                    mask_picture(mask.corners[0], mask.right, mask.up, mask.viewport, mask.uv,
                                 mask.view, Vector4(mask.s0, mask.s1, mask.t0, mask.t1))) {
                pictures.push_back(*picture);
            }
        }
        state_->batcher.add_mask_set(std::move(pictures));
    }
    const Color clear = state_->skip_hidden ? state_->leave_out_hidden() : state_->clear;
    glViewport(0, 0, state_->display.drawable_width(), state_->display.drawable_height());
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const Pending& quad : state_->pending) {
        if (quad.drawn) {
            state_->emit(quad);
        }
    }
    state_->pending.clear();
    const int draw_calls = state_->batcher.draw();
    state_->queue_frame();
    state_->last_stats = {state_->batcher.quad_count(),
                          draw_calls,
                          state_->textures.rasterised_this_frame(),
                          state_->fill,
                          static_cast<int>(state_->in_flight.size()),
                          state_->textures.raster_bytes()};
    state_->batcher.clear();
}

Image Renderer::read_pixels() const {
    const int width = state_->display.drawable_width();
    const int height = state_->display.drawable_height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads from the bottom row up; turned over in place, since a frame is megabytes.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
    }
    return detail::unpremultiply(width, height, std::move(pixels));
}

FrameStats Renderer::stats() const {
    return state_->last_stats;
}

} // namespace platform::render
