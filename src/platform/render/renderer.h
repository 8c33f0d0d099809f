// Drawing for the whole game: a window or headless display with an OpenGL 3.3 core context, and
// a renderer that takes flat quad draws on sprite ids. It knows nothing of game objects; the
// scene graph sorts what it wants drawn and submits it here each frame.
//
// A frame:
//     renderer->begin_frame(sky);
//     renderer->set_view_projection(perspective_camera(60, aspect, 0.3f, 1000, pos, rot));
//     renderer->draw_quad({.sprite = pizza, .model = world_matrix_scaled_to_size});
//     renderer->set_view_projection(ortho_pixels(w, h));
//     renderer->draw_quad({.sprite = label.sprite, .model = ...});
//     renderer->end_frame();
//     Image shot = renderer->read_pixels();   // optional, before swap
//     display->swap();
#pragma once

#include "platform/engine/math.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;

namespace platform::render {

// ---------------------------------------------------------------------------------------------
// Display

// How to open the display.
struct DisplayConfig {
    int width = 1280;                    // requested width in screen coordinates
    int height = 720;                    // requested height in screen coordinates
    std::string title = "Tiny Pizzeria"; // window title
    bool headless = false; // true: no window, SDL's offscreen driver (Mesa software GL)
    bool vsync = true;     // wait for the monitor on swap (ignored headless)
};

// A window (resizable) or an offscreen surface with a current OpenGL 3.3 core context.
class Display {
public:
    // Opens the display; nullptr and one logged error when SDL or the GL context fails.
    static std::unique_ptr<Display> create(const DisplayConfig& config);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Size of the drawable in pixels; follows window resizes.
    int drawable_width() const;
    int drawable_height() const;
    // The SDL window, for input and window events.
    SDL_Window* window() const { return window_; }
    // True when running without a window.
    bool headless() const { return headless_; }
    // Resizes the window to width x height points (at least 1 x 1). Off screen, the drawing
    // surface is made again at the new size; the GL context and everything in it is kept.
    void resize(int width, int height);
    // Presents the finished frame.
    void swap();
    // Waits until everything drawn so far is drawn and shown.
    void finish();
    // Makes this display's GL context current again (only needed beside other GL contexts).
    void make_current();

private:
    Display(SDL_Window* window, void* context, bool headless);
    SDL_Window* window_;
    void* context_;
    bool headless_;
};

// The intrinsic size in pixels of the SVG picture in `file`, read without a renderer (for
// layout); null when it cannot be read.
std::optional<Vector2> svg_size_px(const std::filesystem::path& file);

// A rectangle in drawable pixels, origin bottom-left.
struct ViewportRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewportRect&) const = default;
};

// The largest centred rectangle of `aspect` (width / height) inside the drawable; the rest are
// letterbox (or pillarbox) bars. This keeps the aspect the camera expects on any window shape.
ViewportRect letterbox_viewport(int drawable_width, int drawable_height, float aspect);

// ---------------------------------------------------------------------------------------------
// Cameras (ENGINE convention: left-handed, y up, +z away from the viewer)

// View-projection of a perspective camera; vertical field of view in degrees; at identity
// rotation the camera looks along +z.
Matrix4 perspective_camera(float fov_degrees, float aspect, float near_plane, float far_plane,
                           const Vector3& position, const Quaternion& rotation);
// Projection that maps pixels to the screen: (0,0) bottom-left, (width,height) top-right.
Matrix4 ortho_pixels(float width, float height);

// ---------------------------------------------------------------------------------------------
// Images in memory

// RGBA8 pixels, not premultiplied, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes
};

// Decodes a PNG or JPEG file; nullopt and one logged error naming the path when it cannot.
std::optional<Image> read_image(const std::filesystem::path& path);
// Decodes PNG or JPEG bytes; `origin` names them in the error line.
std::optional<Image> decode_image(std::span<const std::uint8_t> bytes, std::string_view origin);
// The image as PNG file bytes (empty for an empty image).
std::vector<std::uint8_t> encode_png(const Image& image);
// Writes the image as a PNG file; false and one logged error when it cannot.
bool write_png(const std::filesystem::path& path, const Image& image);

// ---------------------------------------------------------------------------------------------
// Renderer

// Anything drawable: an SVG sprite, a raster image, a texture made from pixels or a text label.
// The empty id draws a solid quad of the tint colour.
struct SpriteId {
    std::uint32_t value = 0;
    bool operator==(const SpriteId&) const = default;
};

// How a texture made from pixels is sampled when drawn smaller than it is.
enum class TextureSampling {
    // Smooth at any size; making the smaller levels costs milliseconds per million pixels.
    Mipmapped,
    // Ready at once; for pictures drawn at half their size or more (a captured frame).
    Bilinear,
};

// How a draw is cut by a set of sprite masks.
enum class MaskMode {
    None,    // not cut
    Inside,  // visible only where a mask of its set has an opaque pixel
    Outside, // visible only where none of them has
};

// A set of masks made by Renderer::add_masks; it holds until the frame ends.
struct MaskSetId {
    int value = -1;
    bool operator==(const MaskSetId&) const = default;
};

// A rectangle of a sprite in normalised coordinates, origin bottom-left.
struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// One textured quad. The quad is one unit square in model space with `pivot` at the origin;
// the model matrix scales it to its size in world units (or pixels under ortho_pixels).
struct QuadDraw {
    SpriteId sprite;
    Matrix4 model{1.0f};
    Vector2 pivot{0.5f, 0.5f}; // point of the quad at the model origin, (0,0) = bottom-left
    UvRect uv;
    Color tint;
    MaskMode mask = MaskMode::None;
    MaskSetId masks; // with a mask mode other than None
};

// Horizontal placement of text lines.
enum class TextAlign { Left, Center, Right };

// How to lay out a text label.
struct TextStyle {
    int size_px = 32;      // font size of untagged text
    int wrap_width_px = 0; // lines break at spaces to fit; 0 = no wrapping
    TextAlign align = TextAlign::Left;
    Color color; // colour of untagged text
};

// A text label rendered into a texture.
struct TextLabel {
    SpriteId sprite;
    int width_px = 0;
    int height_px = 0;
};

// Counts of the last finished frame, for benchmarks and tests.
struct FrameStats {
    int quads = 0;      // quads drawn
    int draw_calls = 0; // GL draw calls issued
    int rasterised = 0; // SVG textures rasterised during the frame
    // Pixels the frame's drawn quads cover (the parts of pictures that show anything, less
    // what later opaque quads hide), over the drawable's pixels: how many times over the
    // screen is filled.
    float fill = 0;
    int frames_in_flight = 0;     // frames queued for the GPU and not yet finished
    std::size_t raster_bytes = 0; // bytes of SVG rasters held
};

// Where the renderer finds its files, and its limits.
struct RendererConfig {
    std::filesystem::path assets_root; // relative sprite and image paths start here
    // SVG rasters beyond this many bytes are dropped, least recently drawn first (a frame's
    // own pictures stay until the frame is drawn, so a smaller limit only costs rasterising
    // again). 0: six screens of the drawable's current size.
    std::size_t raster_cache_bytes = 0;
    // Frames wait for the GPU through fences; false finishes every frame instead, as happens
    // when the driver cannot make fences.
    bool frame_fences = true;
    // Quads that opaque ones drawn later hide are left out (or cut down to what shows), and a
    // translucent layer of one colour over the whole screen is folded into the quads below it
    // instead of drawn again over everything; false draws every quad as submitted.
    bool skip_hidden = true;
};

// The OpenGL renderer. Needs the display's context current; the display must outlive it.
class Renderer {
public:
    // Sets up shaders and buffers; nullptr and one logged error when GL refuses.
    static std::unique_ptr<Renderer> create(Display& display, const RendererConfig& config);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // An SVG sprite, rasterised lazily at the size it is drawn. The same path gives the same id.
    // A missing or broken file logs one error and gives an id that draws a checker placeholder.
    SpriteId load_sprite(const std::filesystem::path& path);
    // The next frame draws each SVG picture from a raster of half the size it needs, made in
    // about a quarter of the time; the frame after draws them sharp. A program's first frame,
    // which has every raster to make, is shown sooner that way.
    void draft_next_frame();
    // Loads several SVG sprites at once on their own threads, for a scene's first frame; each
    // path's load_sprite then answers at once.
    void load_sprites(const std::vector<std::filesystem::path>& paths);
    // Starts loading several SVG sprites on other threads while the caller goes on (a scene
    // about to open); the next load takes them in.
    void preload_sprites(const std::vector<std::filesystem::path>& paths);
    // A PNG or JPEG image, with the same path rules and placeholder as load_sprite.
    SpriteId load_image(const std::filesystem::path& path);
    // A texture holding a copy of the pixels (a captured frame, a downloaded picture). A
    // non-empty `name` is a path that load_image answers with this texture until it is released.
    SpriteId create_texture(Image image, const std::string& name = {},
                            TextureSampling sampling = TextureSampling::Mipmapped);
    // Puts new pixels of the same size into a texture made by create_texture (the next picture
    // of a video); false, changing nothing, for another size or an id of another kind.
    bool update_texture(SpriteId id, const Image& image);
    // The pixels of a texture made by create_texture, as its last image or update gave them
    // (colour rounded where alpha is below 1); an empty image for any other id.
    Image read_texture(SpriteId id) const;
    // Frees a texture made by create_texture; the id then draws nothing.
    void release_texture(SpriteId id);
    // Intrinsic size in pixels: the SVG's own size, the image's or the label's size.
    Vector2 sprite_size_px(SpriteId id) const;

    // Renders rich text: <color=#RRGGBB> or <color=#RRGGBBAA>, <b>, <size=N> and their closing
    // tags; anything else shows as written. Cached by text and style; a label neither rendered
    // nor drawn for a few seconds is dropped and its id then draws nothing.
    TextLabel render_text(std::string_view rich_text, const TextStyle& style);

    // Starts a frame: waits while two frames are still queued for the GPU and resets viewport
    // and view-projection. The whole drawable is cleared to `clear` when the frame is drawn.
    void begin_frame(const Color& clear);
    // Restricts the following draws to a rectangle of the drawable (see letterbox_viewport).
    void set_viewport(const ViewportRect& viewport);
    // Camera matrix for the following draws (perspective_camera or ortho_pixels).
    void set_view_projection(const Matrix4& view_projection);
    // Queues a quad; quads are drawn in submission order, consecutive ones batched. The
    // pictures it needs are rasterised at end_frame.
    void draw_quad(const QuadDraw& quad);
    // The most masks one draw is cut by; a set of more keeps the first ones (logged).
    static constexpr int kMaxMasks = 8;
    // A set of masks for this frame's quads to be cut by: the pixels where each quad's picture,
    // placed as it would be drawn now (view-projection and viewport), is not transparent. The
    // masks themselves draw nothing, and their tints count only in that a clear one masks
    // nothing.
    MaskSetId add_masks(std::span<const QuadDraw> masks);
    // Draws everything queued since begin_frame; the frame is then readable until swap.
    void end_frame();

    // The drawable's pixels after end_frame, rows from the top.
    Image read_pixels() const;
    // Counts of the last finished frame.
    FrameStats stats() const;

private:
    struct Pending;
    struct State;
    explicit Renderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace platform::render
