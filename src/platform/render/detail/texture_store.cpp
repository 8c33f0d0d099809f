#include "platform/render/detail/texture_store.h"

#include "platform/engine/log.h"

#include <algorithm>
#include <bit>
#include <cairo.h>
#include <cmath>
#include <epoxy/gl.h>
#include <librsvg/rsvg.h>

namespace platform::render::detail {
namespace {

constexpr std::string_view kModule = "render";
constexpr int kMinBucket = 16;
constexpr int kMaxBucket = 2048;
constexpr float kBucketTolerancePx = 0.25f;
// Size given to a placeholder and to an SVG that states no size of its own.
constexpr float kDefaultSizePx = 100.0f;
// A label neither rendered nor drawn for this many frames is dropped.
constexpr std::uint64_t kLabelLifetimeFrames = 180;

// Smooth for pictures drawn at any size (mipmapped), Bilinear for SVG rasters, which are never
// more than twice their on-screen size, Blocky for the placeholder's crisp checker.
enum class Filter { Smooth, Bilinear, Blocky };

// Uploads premultiplied pixels, rows from the top, so texture row 0 is the image's top.
unsigned upload(int width, int height, const void* data, int row_pixels, GLenum format, GLenum type,
                Filter filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, row_pixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, format, type, data);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (filter == Filter::Blocky) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else if (filter == Filter::Bilinear) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    } else {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    return texture;
}

unsigned upload(const PremultipliedPixels& pixels, Filter filter) {
    return upload(pixels.width, pixels.height, pixels.rgba.data(), pixels.width, GL_RGBA,
                  GL_UNSIGNED_BYTE, filter);
}

PremultipliedPixels checker_pixels() {
    constexpr int kCells = 8;
    PremultipliedPixels pixels{kCells, kCells, {}};
    for (int y = 0; y < kCells; ++y) {
        for (int x = 0; x < kCells; ++x) {
            const std::uint8_t on = (x + y) % 2 == 0 ? 255 : 0;
            pixels.rgba.insert(pixels.rgba.end(), {on, 0, on, 255});
        }
    }
    return pixels;
}

Vector2 intrinsic_size(RsvgHandle* svg) {
    double width = 0;
    double height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(svg, &width, &height) && width > 0 && height > 0) {
        return {static_cast<float>(width), static_cast<float>(height)};
    }
    gboolean has_width = FALSE;
    gboolean has_height = FALSE;
    gboolean has_viewbox = FALSE;
    RsvgLength length_w{};
    RsvgLength length_h{};
    RsvgRectangle viewbox{};
    rsvg_handle_get_intrinsic_dimensions(svg, &has_width, &length_w, &has_height, &length_h,
                                         &has_viewbox, &viewbox);
    if (has_viewbox && viewbox.width > 0 && viewbox.height > 0) {
        return {static_cast<float>(viewbox.width), static_cast<float>(viewbox.height)};
    }
    return {kDefaultSizePx, kDefaultSizePx};
}

} // namespace

int size_bucket(float needed_px) {
    // Sizes a hair above a power of two come from rounding in the projection; letting them into
    // the next bucket would flip a steady sprite between two textures and split its batches.
    needed_px -= kBucketTolerancePx;
    if (!(needed_px > kMinBucket)) {
        return kMinBucket;
    }
    if (needed_px >= kMaxBucket) {
        return kMaxBucket;
    }
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::ceil(needed_px))));
}

TextureStore::TextureStore(std::filesystem::path assets_root)
    : assets_root_(std::move(assets_root)) {
    const PremultipliedPixels white{1, 1, {255, 255, 255, 255}};
    white_ = upload(white, Filter::Blocky);
    checker_ = upload(checker_pixels(), Filter::Blocky);
}

TextureStore::~TextureStore() {
    for (Entry& entry : entries_) {
        if (entry.svg != nullptr) {
            g_object_unref(entry.svg);
        }
        for (auto& [bucket, texture] : entry.buckets) {
            glDeleteTextures(1, &texture);
        }
        if (entry.texture != 0) {
            glDeleteTextures(1, &entry.texture);
        }
    }
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &checker_);
}

SpriteId TextureStore::add(Entry entry) {
    entry.last_used = frame_;
    entries_.push_back(std::move(entry));
    return SpriteId{static_cast<std::uint32_t>(entries_.size())};
}

TextureStore::Entry* TextureStore::find(SpriteId id) {
    if (id.value == 0 || id.value > entries_.size()) {
        return nullptr;
    }
    return &entries_[id.value - 1];
}

const TextureStore::Entry* TextureStore::find(SpriteId id) const {
    return const_cast<TextureStore*>(this)->find(id);
}

std::filesystem::path TextureStore::resolve(const std::filesystem::path& path) const {
    return path.is_absolute() ? path : assets_root_ / path;
}

SpriteId TextureStore::placeholder(const std::string& origin, const std::string& reason) {
    log_error(kModule, origin + ": " + reason + "; drawing a placeholder");
    Entry entry;
    entry.kind = Kind::Placeholder;
    entry.size_px = {kDefaultSizePx, kDefaultSizePx};
    entry.origin = origin;
    return add(std::move(entry));
}

SpriteId TextureStore::load_sprite(const std::filesystem::path& path) {
    const std::string origin = resolve(path).lexically_normal().string();
    if (const auto found = by_path_.find("svg:" + origin); found != by_path_.end()) {
        return found->second;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(origin.c_str(), &error);
    SpriteId id;
    if (svg == nullptr) {
        id = placeholder(origin, std::string("cannot load SVG (") +
                                     (error != nullptr ? error->message : "unknown error") + ")");
        g_clear_error(&error);
    } else {
        Entry entry;
        entry.kind = Kind::Svg;
        entry.svg = svg;
        entry.size_px = intrinsic_size(svg);
        entry.origin = origin;
        id = add(std::move(entry));
    }
    by_path_.emplace("svg:" + origin, id);
    return id;
}

SpriteId TextureStore::load_image(const std::filesystem::path& path) {
    const std::string origin = resolve(path).lexically_normal().string();
    if (const auto found = by_path_.find("image:" + origin); found != by_path_.end()) {
        return found->second;
    }
    const std::optional<Image> image = read_image(origin);
    SpriteId id;
    if (!image) {
        // read_image has already logged the reason; the placeholder needs no second line.
        Entry entry;
        entry.kind = Kind::Placeholder;
        entry.size_px = {kDefaultSizePx, kDefaultSizePx};
        entry.origin = origin;
        id = add(std::move(entry));
    } else {
        Entry entry;
        entry.kind = Kind::Raster;
        entry.size_px = {static_cast<float>(image->width), static_cast<float>(image->height)};
        entry.texture = upload(premultiply(*image), Filter::Smooth);
        entry.origin = origin;
        id = add(std::move(entry));
    }
    by_path_.emplace("image:" + origin, id);
    return id;
}

SpriteId TextureStore::create_texture(const PremultipliedPixels& pixels, const std::string& name,
                                      TextureSampling sampling) {
    Entry entry;
    entry.kind = Kind::Pixels;
    entry.size_px = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    entry.texture =
        upload(pixels, sampling == TextureSampling::Bilinear ? Filter::Bilinear : Filter::Smooth);
    if (!name.empty()) {
        entry.origin = resolve(name).lexically_normal().string();
    }
    const std::string key = "image:" + entry.origin;
    const SpriteId id = add(std::move(entry));
    if (!name.empty()) {
        by_path_.insert_or_assign(key, id);
    }
    return id;
}

SpriteId TextureStore::create_label(const PremultipliedPixels& pixels, std::string key) {
    Entry entry;
    entry.kind = Kind::Label;
    entry.size_px = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    entry.texture = upload(pixels, Filter::Smooth);
    entry.label_key = std::move(key);
    return add(std::move(entry));
}

void TextureStore::release_texture(SpriteId id) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->kind != Kind::Pixels) {
        return;
    }
    glDeleteTextures(1, &entry->texture);
    if (const auto named = by_path_.find("image:" + entry->origin);
        !entry->origin.empty() && named != by_path_.end() && named->second == id) {
        by_path_.erase(named);
    }
    *entry = Entry{};
}

void TextureStore::touch(SpriteId id) {
    if (Entry* entry = find(id)) {
        entry->last_used = frame_;
    }
}

Vector2 TextureStore::size_px(SpriteId id) const {
    const Entry* entry = find(id);
    return entry != nullptr ? entry->size_px : Vector2{0, 0};
}

unsigned TextureStore::texture_for(SpriteId id, Vector2 screen_px) {
    if (id.value == 0) {
        return white_;
    }
    Entry* entry = find(id);
    if (entry == nullptr) {
        return 0;
    }
    entry->last_used = frame_;
    switch (entry->kind) {
    case Kind::Released:
        return 0;
    case Kind::Placeholder:
        return checker_;
    case Kind::Raster:
    case Kind::Pixels:
    case Kind::Label:
        return entry->texture;
    case Kind::Svg:
        break;
    }
    // The texture keeps the SVG's aspect, so its larger side must cover whichever screen side
    // needs more texels once stretched to the sprite's shape.
    const float larger = std::max(entry->size_px.x, entry->size_px.y);
    const float needed = screen_px.x > 0 && screen_px.y > 0
                             ? std::max(screen_px.x * larger / entry->size_px.x,
                                        screen_px.y * larger / entry->size_px.y)
                             : larger;
    const int bucket = size_bucket(needed);
    if (bucket == entry->last_bucket) {
        return entry->last_bucket_texture;
    }
    auto found = entry->buckets.find(bucket);
    if (found == entry->buckets.end()) {
        const unsigned texture = rasterise(*entry, bucket);
        if (entry->kind == Kind::Placeholder) {
            return checker_;
        }
        found = entry->buckets.emplace(bucket, texture).first;
    }
    entry->last_bucket = bucket;
    entry->last_bucket_texture = found->second;
    return found->second;
}

unsigned TextureStore::rasterise(Entry& entry, int bucket) {
    const float larger = std::max(entry.size_px.x, entry.size_px.y);
    const int width = std::max(1, static_cast<int>(std::lround(entry.size_px.x / larger * bucket)));
    const int height =
        std::max(1, static_cast<int>(std::lround(entry.size_px.y / larger * bucket)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(entry.svg, cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    unsigned texture = 0;
    if (drawn) {
        // Cairo's ARGB32 is premultiplied and native-endian, which GL reads as BGRA 8888_REV.
        texture = upload(width, height, cairo_image_surface_get_data(surface),
                         cairo_image_surface_get_stride(surface) / 4, GL_BGRA,
                         GL_UNSIGNED_INT_8_8_8_8_REV, Filter::Bilinear);
        ++rasterised_;
    } else {
        log_error(kModule, entry.origin + ": cannot render SVG (" +
                               (error != nullptr ? error->message : "unknown error") +
                               "); drawing a placeholder");
        g_clear_error(&error);
        for (auto& [size, old] : entry.buckets) {
            glDeleteTextures(1, &old);
        }
        entry.buckets.clear();
        entry.last_bucket = 0;
        g_object_unref(entry.svg);
        entry.svg = nullptr;
        entry.kind = Kind::Placeholder;
    }
    cairo_surface_destroy(surface);
    return texture;
}

std::vector<std::string> TextureStore::next_frame() {
    ++frame_;
    rasterised_ = 0;
    std::vector<std::string> dropped;
    for (Entry& entry : entries_) {
        if (entry.kind == Kind::Label && entry.last_used + kLabelLifetimeFrames < frame_) {
            glDeleteTextures(1, &entry.texture);
            dropped.push_back(std::move(entry.label_key));
            entry = Entry{};
        }
    }
    return dropped;
}

} // namespace platform::render::detail
