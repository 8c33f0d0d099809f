// Owns every texture the renderer draws with, behind sprite ids: SVG sprites with one texture
// per size bucket, raster images, pixel textures, text labels, and the shared placeholder.
#pragma once

#include "platform/render/detail/pixels.h"
#include "platform/render/renderer.h"

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _RsvgHandle RsvgHandle;

namespace platform::render::detail {

// The texture size an SVG is rasterised at for a larger side of `needed_px` on screen: the
// next of six steps per doubling (each about 1.12x the one before), at least 16 and at most
// 2048, so a raster is never much larger than what it covers and small size changes reuse it.
int size_bucket(float needed_px);

// The intrinsic size of a loaded SVG in pixels (its own size, else its view box, else a default).
Vector2 intrinsic_size(RsvgHandle* svg);

// What a quad draws with: the GL texture, the part of the picture that holds anything visible,
// whether every texel is opaque (then it needs no blending), and the part of the picture the
// texture holds (SVG rasters keep only their visible part). What is known of its opacity lets
// the renderer leave out what a picture hides: a rectangle of it that draws only opaque
// pixels, and the one colour of a picture that is a single colour all over.
struct TextureView {
    unsigned texture = 0; // 0: draws nothing
    UvRect content;       // normalised, origin bottom-left; empty when nothing shows
    bool opaque = false;
    UvRect stored;                  // normalised like `content`
    UvRect opaque_part{0, 0, 0, 0}; // like `content`; where filtered pixels are all opaque
    std::optional<Color> flat;      // premultiplied, when every texel is this colour
};

// The part of premultiplied RGBA8 pixels (rows from the top, `stride` bytes apart, alpha at
// byte `alpha_byte` of each pixel) with any alpha, grown by one texel for the bilinear filter,
// whether no pixel is transparent at all, and the largest rectangle that the bilinear filter
// draws from opaque texels only.
struct Coverage {
    UvRect content;
    bool opaque = false;
    UvRect opaque_part{0, 0, 0, 0};
};
Coverage measure_coverage(const std::uint8_t* pixels, int width, int height, int stride,
                          int alpha_byte);

// An SVG drawn by Cairo before it becomes a texture; made on any thread. Only the part that
// shows is kept (premultiplied native-endian ARGB, rows from the top), with its one-texel
// border, or one texel when nothing shows. No pixels when the SVG could not be drawn, and then
// `error` says why.
struct Drawing {
    std::vector<std::uint32_t> pixels;
    int width = 0, height = 0; // of the kept part
    Coverage coverage;
    UvRect kept; // where the kept part lies in the whole picture, like `coverage.content`
    std::string error;
};

class TextureStore {
public:
    // SVG rasters are kept up to `raster_cache_bytes`, or six screens when that is 0; past it
    // the least recently drawn go. Of the pictures drawn neither in this frame nor the last, no
    // more than a screen of rasters stays.
    TextureStore(std::filesystem::path assets_root, std::size_t raster_cache_bytes);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    SpriteId load_sprite(const std::filesystem::path& path);
    // Loads the SVG pictures of `paths` not loaded yet several at once on their own threads,
    // each also drawn small to see whether it is one flat colour, as load_sprite and the first
    // raster would one after the other; load_sprite then finds them.
    void load_sprites(const std::vector<std::filesystem::path>& paths);
    // Starts loading the SVG pictures of `paths` as load_sprites does, on other threads while
    // the caller goes on; the next call that loads an SVG picture first takes them in.
    void preload_sprites(const std::vector<std::filesystem::path>& paths);
    SpriteId load_image(const std::filesystem::path& path);
    // A pixel texture; a non-empty `name` also finds it through load_image(name) until released.
    SpriteId create_texture(const PremultipliedPixels& pixels, const std::string& name = {},
                            TextureSampling sampling = TextureSampling::Mipmapped);
    // A text label texture; `key` is how the caller's cache finds it, dropped with the texture.
    SpriteId create_label(const PremultipliedPixels& pixels, std::string key);
    void release_texture(SpriteId id);
    // Replaces the pixels of a pixel texture of the same size with premultiplied RGBA8 (rows
    // from the top; `opaque` when no pixel has any transparency); false for anything else.
    bool update_texture(SpriteId id, const std::uint8_t* rgba, int width, int height, bool opaque);
    // The premultiplied pixels of a pixel texture (rows from the top); none for other ids.
    std::optional<PremultipliedPixels> read_texture(SpriteId id) const;
    // Marks a label as still wanted this frame.
    void touch(SpriteId id);
    Vector2 size_px(SpriteId id) const;

    // Notes that `id` is drawn this frame covering `screen_px` pixels on screen (each side, 0
    // when unknown), so that a raster it lacks is made by the next rasterise_prepared.
    void prepare(SpriteId id, Vector2 screen_px);
    // Makes every raster noted since the last call, several pictures at once on their own
    // threads: a scene's first frame needs dozens. `meanwhile` runs on this thread once the
    // pictures are being drawn, and only when there are any.
    void rasterise_prepared(const std::function<void()>& meanwhile = {});
    // A small transparent texture made as SVG rasters are, to draw the way they are drawn.
    unsigned raster_sample();
    // Set at the start of every frame. While on, pictures are drawn from rasters of half the
    // size they need; turned off, it drops the rasters so that full-sized ones replace them.
    void set_draft(bool draft);
    // The texture to draw `id` with when it covers `screen_px` pixels on screen; texture 0 when
    // the id draws nothing. Rasterises an SVG size on need.
    TextureView texture_for(SpriteId id, Vector2 screen_px);

    // Advances the frame clock and drops labels unused for a while; returns the dropped keys.
    std::vector<std::string> next_frame();
    // SVG textures rasterised since the last next_frame.
    int rasterised_this_frame() const { return rasterised_; }
    // The screen's size in pixels, which sets the raster cache limit unless one was given; the
    // cache shrinks to a smaller limit as rasters go undrawn.
    void set_screen_pixels(std::size_t pixels) { screen_pixels_ = pixels; }
    // Bytes of SVG rasters held.
    std::size_t raster_bytes() const { return raster_bytes_; }

private:
    enum class Kind { Svg, Raster, Pixels, Label, Placeholder, Released };
    // One size of an SVG.
    struct Raster {
        TextureView view;
        std::size_t bytes = 0;
        std::uint64_t last_used = 0;
    };
    // Whether an SVG is one flat colour all over, found before its first large raster.
    enum class Detail { Unknown, Flat, Detailed };
    struct Entry {
        Kind kind = Kind::Released;
        Vector2 size_px{0, 0};
        RsvgHandle* svg = nullptr;
        std::map<int, Raster> buckets;   // larger side in pixels -> raster, SVG only
        TextureView view;                // raster, pixels, labels, and a flat SVG's one texel
        Detail detail = Detail::Unknown; // SVG only
        std::string label_key;
        std::uint64_t last_used = 0;
        std::string origin;     // path, for error lines
        bool mipmapped = false; // pixel textures: smaller levels to remake on update
    };

    SpriteId add(Entry entry);
    Entry* find(SpriteId id);
    const Entry* find(SpriteId id) const;
    std::filesystem::path resolve(const std::filesystem::path& path) const;
    SpriteId placeholder(const std::string& origin, const std::string& reason);
    // The raster size an SVG needs for `screen_px`; none when it needs no raster (a flat colour,
    // or a picture that turned out not to draw).
    std::optional<int> bucket_for(Entry& entry, Vector2 screen_px);
    // Turns a picture that cannot be drawn into the placeholder, with one error line.
    void give_up(Entry& entry, const std::string& error);
    // Makes a drawing the picture's raster of size `bucket`; null when it failed.
    const Raster* add_raster(Entry& entry, int bucket, Drawing drawing);
    // An SVG file read and parsed, made on any thread, and (when asked) its small drawing.
    struct ReadSvg;
    static ReadSvg read_svg(const std::string& origin, bool probe);
    // The files of `paths` that are neither loaded yet nor named twice.
    std::vector<std::string> new_origins(const std::vector<std::filesystem::path>& paths) const;
    // Reads (and probes) the SVGs at `origins`, several at once.
    static std::vector<ReadSvg> read_svgs(const std::vector<std::string>& origins);
    // Adds what preload_sprites read, once it is read; a picture loaded meanwhile keeps the
    // id it has.
    void take_preloaded();
    // The picture's id: its entry, or the placeholder when it could not be read.
    SpriteId add_svg(ReadSvg read);
    // Draws the SVG small once to find out whether it is one flat colour: a plain rectangle
    // stretched over the screen then draws from a single texel instead of a screen-sized raster.
    void find_detail(Entry& entry);
    // Learns the detail of the picture from its small drawing.
    void apply_probe(Entry& entry, const Drawing& probe);
    // Frees the picture's rasters last drawn before frame `drawn_before`, and those not drawn
    // in this frame that hold more than `or_larger_than` bytes.
    void drop_rasters(Entry& entry, std::uint64_t drawn_before,
                      std::size_t or_larger_than = SIZE_MAX);
    // The limit in bytes the raster cache keeps to.
    std::size_t raster_cache_limit() const;
    // Drops the least recently drawn rasters not drawn this frame until the cache fits.
    void evict();

    std::filesystem::path assets_root_;
    std::vector<Entry> entries_;                        // index = id - 1
    std::unordered_map<std::string, SpriteId> by_path_; // "svg:" or "image:" + path
    std::vector<std::pair<std::size_t, int>> wanted_;   // entry index and size to rasterise
    // What preload_sprites is reading; what is never taken in is freed with it, unlogged.
    std::future<std::vector<ReadSvg>> preloading_;
    unsigned white_ = 0;
    unsigned checker_ = 0;
    unsigned raster_sample_ = 0;
    std::uint64_t frame_ = 0;
    int rasterised_ = 0;
    std::size_t raster_cache_bytes_; // 0: six screens
    std::size_t screen_pixels_ = 0;
    std::size_t raster_bytes_ = 0;
    bool reported_small_cache_ = false;
    bool draft_ = false;
};

} // namespace platform::render::detail
