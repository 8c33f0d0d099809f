// Owns every texture the renderer draws with, behind sprite ids: SVG sprites with one texture
// per size bucket, raster images, pixel textures, text labels, and the shared placeholder.
#pragma once

#include "platform/render/detail/pixels.h"
#include "platform/render/renderer.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _RsvgHandle RsvgHandle;

namespace platform::render::detail {

// The texture size an SVG is rasterised at for a larger side of `needed_px` on screen: the
// next power of two, at least 16 and at most 2048, so small size changes reuse one texture.
int size_bucket(float needed_px);

class TextureStore {
public:
    explicit TextureStore(std::filesystem::path assets_root);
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

    // The GL texture to draw `id` with when it covers `screen_px` pixels on screen (each side,
    // 0 when unknown); 0 when the id draws nothing. Rasterises an SVG bucket on first need.
    unsigned texture_for(SpriteId id, Vector2 screen_px);

    // Advances the frame clock and drops labels unused for a while; returns the dropped keys.
    std::vector<std::string> next_frame();
    // SVG textures rasterised since the last next_frame.
    int rasterised_this_frame() const { return rasterised_; }

private:
    enum class Kind { Svg, Raster, Pixels, Label, Placeholder, Released };
    struct Entry {
        Kind kind = Kind::Released;
        Vector2 size_px{0, 0};
        RsvgHandle* svg = nullptr;
        std::map<int, unsigned> buckets; // larger side in pixels -> texture, SVG only
        int last_bucket = 0;             // the bucket drawn last, looked up first
        unsigned last_bucket_texture = 0;
        unsigned texture = 0; // raster, pixels and labels
        std::string label_key;
        std::uint64_t last_used = 0;
        std::string origin; // path, for error lines
    };

    SpriteId add(Entry entry);
    Entry* find(SpriteId id);
    const Entry* find(SpriteId id) const;
    std::filesystem::path resolve(const std::filesystem::path& path) const;
    SpriteId placeholder(const std::string& origin, const std::string& reason);
    unsigned rasterise(Entry& entry, int bucket);

    std::filesystem::path assets_root_;
    std::vector<Entry> entries_;                        // index = id - 1
    std::unordered_map<std::string, SpriteId> by_path_; // "svg:" or "image:" + path
    unsigned white_ = 0;
    unsigned checker_ = 0;
    std::uint64_t frame_ = 0;
    int rasterised_ = 0;
};

} // namespace platform::render::detail
