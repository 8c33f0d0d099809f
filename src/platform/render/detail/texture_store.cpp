#include "platform/render/detail/texture_store.h"

#include "platform/engine/log.h"
#include "platform/files/files.h"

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
constexpr int kStepsPerDoubling = 6;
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

// Mipmapped pictures keep their whole rectangle: their smaller levels blend texels from
// further away than the one-texel border that trimming keeps.
TextureView upload(const PremultipliedPixels& pixels, Filter filter) {
    const Coverage coverage =
        measure_coverage(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, 3);
    return {upload(pixels.width, pixels.height, pixels.rgba.data(), pixels.width, GL_RGBA,
                   GL_UNSIGNED_BYTE, filter),
            UvRect{}, coverage.opaque};
}

std::string megabytes(std::size_t bytes) {
    return std::to_string((bytes + (1u << 19)) >> 20) + " MB";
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

} // namespace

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

int size_bucket(float needed_px) {
    // Sizes a hair above a step come from rounding in the projection; letting them into the
    // next step would flip a steady sprite between two textures and split its batches.
    needed_px -= kBucketTolerancePx;
    if (!(needed_px > kMinBucket)) {
        return kMinBucket;
    }
    if (needed_px >= kMaxBucket) {
        return kMaxBucket;
    }
    const auto step_size = [](int step) {
        return static_cast<int>(
            std::ceil(kMinBucket * std::exp2(static_cast<double>(step) / kStepsPerDoubling)));
    };
    int step = static_cast<int>(std::log2(needed_px / kMinBucket) * kStepsPerDoubling);
    while (step_size(step) < needed_px) {
        ++step;
    }
    return std::min(step_size(step), kMaxBucket);
}

Coverage measure_coverage(const std::uint8_t* pixels, int width, int height, int stride,
                          int alpha_byte) {
    int left = width, right = -1, top = height, bottom = -1;
    bool opaque = true;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride + alpha_byte;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t alpha = row[x * 4];
            opaque = opaque && alpha == 255;
            if (alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return {UvRect{0, 0, 0, 0}, false};
    }
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 2, width);
    bottom = std::min(bottom + 2, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    return {UvRect{left / w, 1.0f - bottom / h, (right - left) / w, (bottom - top) / h}, opaque};
}

TextureStore::TextureStore(std::filesystem::path assets_root, std::size_t raster_cache_bytes)
    : assets_root_(std::move(assets_root)), raster_cache_bytes_(raster_cache_bytes) {
    const PremultipliedPixels white{1, 1, {255, 255, 255, 255}};
    white_ = upload(white, Filter::Blocky).texture;
    checker_ = upload(checker_pixels(), Filter::Blocky).texture;
}

TextureStore::~TextureStore() {
    for (Entry& entry : entries_) {
        if (entry.svg != nullptr) {
            g_object_unref(entry.svg);
        }
        for (auto& [bucket, raster] : entry.buckets) {
            glDeleteTextures(1, &raster.view.texture);
        }
        if (entry.view.texture != 0) {
            glDeleteTextures(1, &entry.view.texture);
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
    // Read by us, so that a folder or a FIFO in its place is refused rather than waited on.
    const files::ReadResult read = files::read_file(origin, files::kMaxMediaFileBytes);
    GError* error = nullptr;
    RsvgHandle* svg =
        read.bytes ? rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(read.bytes->data()),
                                               read.bytes->size(), &error)
                   : nullptr;
    SpriteId id;
    if (!read.bytes) {
        id = placeholder(origin, "the SVG file " + read.error);
    } else if (svg == nullptr) {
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
        entry.view = upload(premultiply(*image), Filter::Smooth);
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
    entry.view =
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
    entry.view = upload(pixels, Filter::Smooth);
    entry.label_key = std::move(key);
    return add(std::move(entry));
}

void TextureStore::release_texture(SpriteId id) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->kind != Kind::Pixels) {
        return;
    }
    glDeleteTextures(1, &entry->view.texture);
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

TextureView TextureStore::texture_for(SpriteId id, Vector2 screen_px) {
    if (id.value == 0) {
        return {white_, UvRect{}, true};
    }
    Entry* entry = find(id);
    if (entry == nullptr) {
        return {};
    }
    entry->last_used = frame_;
    switch (entry->kind) {
    case Kind::Released:
        return {};
    case Kind::Placeholder:
        return {checker_, UvRect{}, true};
    case Kind::Raster:
    case Kind::Pixels:
    case Kind::Label:
        return entry->view;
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
    auto found = entry->buckets.find(bucket);
    if (found == entry->buckets.end()) {
        std::optional<Raster> raster = rasterise(*entry, bucket);
        if (!raster) {
            return {checker_, UvRect{}, true};
        }
        raster_bytes_ += raster->bytes;
        found = entry->buckets.emplace(bucket, *raster).first;
        found->second.last_used = frame_;
        evict();
    }
    found->second.last_used = frame_;
    return found->second.view;
}

void TextureStore::evict() {
    while (raster_bytes_ > raster_cache_bytes_) {
        // Sizes of a picture already drawn at another size this frame go first: while it grows or
        // shrinks they will not come back, whereas the pictures drawn last frame and not yet
        // this one most likely will, and dropping those would rasterise them all again.
        Entry* oldest_entry = nullptr;
        std::map<int, Raster>::iterator oldest;
        bool oldest_replaced = false;
        for (Entry& entry : entries_) {
            const bool replaced =
                std::any_of(entry.buckets.begin(), entry.buckets.end(),
                            [&](const auto& bucket) { return bucket.second.last_used == frame_; });
            for (auto it = entry.buckets.begin(); it != entry.buckets.end(); ++it) {
                if (it->second.last_used < frame_ &&
                    (oldest_entry == nullptr || replaced > oldest_replaced ||
                     (replaced == oldest_replaced &&
                      it->second.last_used < oldest->second.last_used))) {
                    oldest_entry = &entry;
                    oldest = it;
                    oldest_replaced = replaced;
                }
            }
        }
        if (oldest_entry == nullptr) {
            // Everything held is drawn this frame: keep it, and draw again what comes back.
            if (!reported_small_cache_) {
                reported_small_cache_ = true;
                log_warning(kModule, "the picture cache limit of " +
                                         megabytes(raster_cache_bytes_) +
                                         " is smaller than one frame's pictures (" +
                                         megabytes(raster_bytes_) +
                                         "); pictures are rasterised again as they come back");
            }
            return;
        }
        raster_bytes_ -= oldest->second.bytes;
        glDeleteTextures(1, &oldest->second.view.texture);
        oldest_entry->buckets.erase(oldest);
    }
}

std::optional<TextureStore::Raster> TextureStore::rasterise(Entry& entry, int bucket) {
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
    std::optional<Raster> raster;
    if (drawn) {
        // Cairo's ARGB32 is premultiplied and native-endian, which GL reads as BGRA 8888_REV.
        const std::uint8_t* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        constexpr int kAlphaByte = std::endian::native == std::endian::little ? 3 : 0;
        const Coverage coverage = measure_coverage(data, width, height, stride, kAlphaByte);
        // Only the visible part (with its one-texel border) is kept: a layer of a character,
        // drawn on the whole character's canvas, covers a small part of it. A picture with
        // nothing visible keeps one texel.
        const UvRect kept =
            coverage.content.width > 0
                ? coverage.content
                : UvRect{0, 0, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
        const auto left = static_cast<int>(std::lround(kept.x * width));
        const auto top = static_cast<int>(std::lround((1.0f - kept.y - kept.height) * height));
        const int kept_width = std::max(1, static_cast<int>(std::lround(kept.width * width)));
        const int kept_height = std::max(1, static_cast<int>(std::lround(kept.height * height)));
        const unsigned texture = upload(
            kept_width, kept_height, data + static_cast<std::ptrdiff_t>(top) * stride + left * 4,
            stride / 4, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Filter::Bilinear);
        raster = Raster{{texture, coverage.content, coverage.opaque, kept},
                        static_cast<std::size_t>(kept_width) * kept_height * 4};
        ++rasterised_;
    } else {
        log_error(kModule, entry.origin + ": cannot render SVG (" +
                               (error != nullptr ? error->message : "unknown error") +
                               "); drawing a placeholder");
        g_clear_error(&error);
        for (auto& [size, old] : entry.buckets) {
            raster_bytes_ -= old.bytes;
            glDeleteTextures(1, &old.view.texture);
        }
        entry.buckets.clear();
        g_object_unref(entry.svg);
        entry.svg = nullptr;
        entry.kind = Kind::Placeholder;
    }
    cairo_surface_destroy(surface);
    return raster;
}

std::vector<std::string> TextureStore::next_frame() {
    ++frame_;
    rasterised_ = 0;
    evict();
    std::vector<std::string> dropped;
    for (Entry& entry : entries_) {
        if (entry.kind == Kind::Label && entry.last_used + kLabelLifetimeFrames < frame_) {
            glDeleteTextures(1, &entry.view.texture);
            dropped.push_back(std::move(entry.label_key));
            entry = Entry{};
        }
    }
    return dropped;
}

} // namespace platform::render::detail

namespace platform::render {

std::optional<Vector2> svg_size_px(const std::filesystem::path& file) {
    const files::ReadResult read = files::read_file(file, files::kMaxMediaFileBytes);
    if (!read.bytes) {
        return std::nullopt;
    }
    RsvgHandle* svg = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(read.bytes->data()),
                                                read.bytes->size(), nullptr);
    if (svg == nullptr) {
        return std::nullopt;
    }
    const Vector2 size = detail::intrinsic_size(svg);
    g_object_unref(svg);
    return size;
}

} // namespace platform::render
