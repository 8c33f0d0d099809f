// Owns every texture the renderer draws with, behind sprite ids: SVG sprites with one texture
// per size bucket, raster images, pixel textures, text labels, and the shared placeholder.
#pragma once

#include "platform/render/detail/pixels.h"
#include "platform/render/renderer.h"

#include <cstdint>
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
// texture holds (SVG rasters keep only their visible part).
struct TextureView {
    unsigned texture = 0; // 0: draws nothing
    UvRect content;       // normalised, origin bottom-left; empty when nothing shows
    bool opaque = false;
    UvRect stored; // normalised like `content`
};

// The part of premultiplied RGBA8 pixels (rows from the top, `stride` bytes apart, alpha at
// byte `alpha_byte` of each pixel) with any alpha, grown by one texel for the bilinear filter,
// and whether no pixel is transparent at all.
struct Coverage {
    UvRect content;
    bool opaque = false;
};
Coverage measure_coverage(const std::uint8_t* pixels, int width, int height, int stride,
                          int alpha_byte);

class TextureStore {
public:
    // SVG rasters are kept up to `raster_cache_bytes`; past it the least recently drawn go.
    TextureStore(std::filesystem::path assets_root, std::size_t raster_cache_bytes);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    SpriteId load_sprite(const std::filesystem::path& path);
    SpriteId load_image(const std::filesystem::path& path);
    // A pixel texture; a non-empty `name` also finds it through load_image(name) until released.
    SpriteId create_texture(const PremultipliedPixels& pixels, const std::string& name = {},
                            TextureSampling sampling = TextureSampling::Mipmapped);
    // A text label texture; `key` is how the caller's cache finds it, dropped with the texture.
    SpriteId create_label(const PremultipliedPixels& pixels, std::string key);
    void release_texture(SpriteId id);
    // Marks a label as still wanted this frame.
    void touch(SpriteId id);
    Vector2 size_px(SpriteId id) const;

    // The texture to draw `id` with when it covers `screen_px` pixels on screen (each side,
    // 0 when unknown); texture 0 when the id draws nothing. Rasterises an SVG size on need.
    TextureView texture_for(SpriteId id, Vector2 screen_px);

    // Advances the frame clock and drops labels unused for a while; returns the dropped keys.
    std::vector<std::string> next_frame();
    // SVG textures rasterised since the last next_frame.
    int rasterised_this_frame() const { return rasterised_; }
    // Changes the raster cache limit; the cache shrinks to it as rasters go undrawn.
    void set_raster_cache_bytes(std::size_t bytes) { raster_cache_bytes_ = bytes; }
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
    struct Entry {
        Kind kind = Kind::Released;
        Vector2 size_px{0, 0};
        RsvgHandle* svg = nullptr;
        std::map<int, Raster> buckets; // larger side in pixels -> raster, SVG only
        TextureView view;              // raster, pixels and labels
        std::string label_key;
        std::uint64_t last_used = 0;
        std::string origin; // path, for error lines
    };

    SpriteId add(Entry entry);
    Entry* find(SpriteId id);
    const Entry* find(SpriteId id) const;
    std::filesystem::path resolve(const std::filesystem::path& path) const;
    SpriteId placeholder(const std::string& origin, const std::string& reason);
    std::optional<Raster> rasterise(Entry& entry, int bucket);
    // Drops the least recently drawn rasters not drawn this frame until the cache fits.
    void evict();

    std::filesystem::path assets_root_;
    std::vector<Entry> entries_;                        // index = id - 1
    std::unordered_map<std::string, SpriteId> by_path_; // "svg:" or "image:" + path
    unsigned white_ = 0;
    unsigned checker_ = 0;
    std::uint64_t frame_ = 0;
    int rasterised_ = 0;
    std::size_t raster_cache_bytes_;
    std::size_t raster_bytes_ = 0;
    bool reported_small_cache_ = false;
};

} // namespace platform::render::detail
