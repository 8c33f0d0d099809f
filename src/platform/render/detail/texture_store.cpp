#include "platform/render/detail/texture_store.h"

#include "platform/engine/log.h"
#include "platform/files/files.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cairo.h>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <epoxy/gl.h>
#include <librsvg/rsvg.h>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace platform::render::detail {
namespace {

constexpr std::string_view kModule = "render";
constexpr int kMinBucket = 16;
constexpr int kMaxBucket = 2048;
constexpr float kBucketTolerancePx = 0.25f;
constexpr int kStepsPerDoubling = 6;
// An SVG is drawn at this larger side to tell a flat colour from a picture, before it is first
// rasterised larger; smaller rasters are cheap enough to keep as they are.
constexpr int kFlatProbePx = 32;
// The raster cache holds this many screens of pixels unless told otherwise.
constexpr std::size_t kCachedScreens = 6;
// Of the rasters of pictures drawn neither in this frame nor the last, this many screens stay,
// the most recently drawn first: a picture hidden for a moment keeps its raster, while what the
// scene no longer draws (the last scene's pictures, the tools of the stages won) goes.
constexpr std::size_t kUndrawnScreens = 1;
// Threads that draw pictures side by side while the frame's own thread uploads them.
const unsigned kRasterThreads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
// A size of a picture drawn in the last frame but not in this one is kept up to this many
// bytes, in case the picture goes back to it.
constexpr std::size_t kKeptPreviousSizeBytes = std::size_t{1} << 20;
// Passed to drop_rasters: every raster of the picture goes.
constexpr std::uint64_t kEveryFrame = std::numeric_limits<std::uint64_t>::max();
// Cairo's ARGB32 is premultiplied and native-endian, which GL reads as BGRA 8888_REV.
constexpr int kCairoAlphaByte = std::endian::native == std::endian::little ? 3 : 0;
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
    // Asked for unsized, the driver keeps the texels in the order they come (Cairo's BGRA
    // included) and copies them as they are; asked for GL_RGBA8 it reorders BGRA texel by texel,
    // twice the time for a screen-sized picture.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, format, type, data);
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

namespace {

// The raster size of an SVG of `size_px` whose larger side is `bucket`, keeping its aspect.
std::pair<int, int> raster_size(Vector2 size_px, int bucket) {
    const float larger = std::max(size_px.x, size_px.y);
    return {std::max(1, static_cast<int>(std::lround(size_px.x / larger * bucket))),
            std::max(1, static_cast<int>(std::lround(size_px.y / larger * bucket)))};
}

// What a picture thread makes: the SVG drawn by Cairo, and the part of it that shows.
Drawing draw_svg(RsvgHandle* svg, int width, int height) {
    // Drawn straight into the pixels the drawing keeps (ARGB32 rows need no padding), which
    // are then cut down in place: a picture of megabytes is never copied.
    Drawing drawing;
    drawing.pixels.resize(static_cast<std::size_t>(width) * height);
    const int stride = width * 4;
    auto* data = reinterpret_cast<std::uint8_t*>(drawing.pixels.data());
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cairo = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(svg, cairo, &viewport, &error);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    if (!drawn) {
        drawing.error = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        drawing.pixels.clear();
        drawing.pixels.shrink_to_fit();
        return drawing;
    }
    drawing.coverage = measure_coverage(data, width, height, stride, kCairoAlphaByte);
    // Only the visible part (with its one-texel border) is kept: a layer of a character, drawn
    // on the whole character's canvas, covers a small part of it.
    drawing.kept =
        drawing.coverage.content.width > 0
            ? drawing.coverage.content
            : UvRect{0, 0, 1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)};
    const UvRect& kept = drawing.kept;
    const auto left = static_cast<int>(std::lround(kept.x * width));
    const auto top = static_cast<int>(std::lround((1.0f - kept.y - kept.height) * height));
    drawing.width = std::max(1, static_cast<int>(std::lround(kept.width * width)));
    drawing.height = std::max(1, static_cast<int>(std::lround(kept.height * height)));
    if (drawing.width != width || drawing.height != height) {
        // Each kept row moves to an earlier place than it was, so the rows go in order.
        for (int y = 0; y < drawing.height; ++y) {
            std::memmove(drawing.pixels.data() + static_cast<std::ptrdiff_t>(y) * drawing.width,
                         drawing.pixels.data() + static_cast<std::ptrdiff_t>(top + y) * width +
                             left,
                         static_cast<std::size_t>(drawing.width) * 4);
        }
        drawing.pixels.resize(static_cast<std::size_t>(drawing.width) * drawing.height);
    }
    return drawing;
}

// The one value every pixel holds, if they all hold the same.
std::optional<std::uint32_t> uniform_pixel(const std::vector<std::uint32_t>& pixels) {
    const bool uniform = std::all_of(pixels.begin(), pixels.end(),
                                     [&](std::uint32_t pixel) { return pixel == pixels.front(); });
    return uniform ? std::optional(pixels.front()) : std::nullopt;
}

} // namespace

int size_bucket(float needed_px) {
    // The steps from kMinBucket to kMaxBucket, made once: every quad of every frame asks.
    static const std::vector<int> steps = [] {
        std::vector<int> sizes;
        for (int step = 0; sizes.empty() || sizes.back() < kMaxBucket; ++step) {
            sizes.push_back(std::min(
                static_cast<int>(std::ceil(
                    kMinBucket * std::exp2(static_cast<double>(step) / kStepsPerDoubling))),
                kMaxBucket));
        }
        return sizes;
    }();
    // Sizes a hair above a step come from rounding in the projection; letting them into the
    // next step would flip a steady sprite between two textures and split its batches.
    needed_px -= kBucketTolerancePx;
    if (!(needed_px > kMinBucket)) {
        return kMinBucket;
    }
    const auto step = std::lower_bound(steps.begin(), steps.end(), needed_px,
                                       [](int size, float needed) { return size < needed; });
    return step == steps.end() ? kMaxBucket : *step;
}

namespace {

// Texels [left, right) x rows [top, bottom).
struct TexelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    long area() const { return static_cast<long>(right - left) * (bottom - top); }
};

// Keeps the largest rectangle of opaque cells that ends at cell row `y`, given how many opaque
// cells stand in each column down to that row (a histogram); `stack` is scratch space.
void largest_under(const std::vector<int>& heights, int y, std::vector<int>& stack,
                   TexelBox& best) {
    stack.clear();
    const int width = static_cast<int>(heights.size());
    for (int x = 0; x <= width; ++x) {
        const int h = x < width ? heights[static_cast<std::size_t>(x)] : 0;
        while (!stack.empty() && heights[static_cast<std::size_t>(stack.back())] >= h) {
            const int tall = heights[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            const int left = stack.empty() ? 0 : stack.back() + 1;
            const TexelBox box{left, y + 1 - tall, x, y + 1};
            if (box.area() > best.area()) {
                best = box;
            }
        }
        stack.push_back(x);
    }
}

// The opaque rectangle is looked for on a grid of square cells, opaque when all their texels
// are: one texel per cell up to this many texels along the longer side, and larger cells beyond,
// so that a picture of megabytes costs one pass over its pixels and a small grid. The rectangle
// found is at most a cell short of the exact one on each side.
constexpr int kCoverageCells = 256;

// A pixel as one word in memory order, and its alpha byte, `shift_byte` bytes up the word.
std::uint32_t pixel_at(const std::uint8_t* row, int x) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
    return pixel;
}

std::uint8_t alpha_of(std::uint32_t pixel, int shift_byte) {
    return static_cast<std::uint8_t>(pixel >> (8 * shift_byte));
}

} // namespace

Coverage measure_coverage(const std::uint8_t* pixels, int width, int height, int stride,
                          int alpha_byte) {
    // Where in a pixel read as one word the alpha byte is.
    const int shift_byte = std::endian::native == std::endian::little ? alpha_byte : 3 - alpha_byte;
    const int cell = std::max(1, std::max(width, height) / kCoverageCells);
    const int cells_x = (width + cell - 1) / cell;
    int left = width, right = -1, top = height, bottom = -1;
    bool opaque = true;
    // Per cell column: whether the cells of the current cell row are opaque so far, and how many
    // opaque cells stand above and in it.
    std::vector<std::uint8_t> cell_opaque(static_cast<std::size_t>(cells_x), 1);
    std::vector<int> opaque_above(static_cast<std::size_t>(cells_x), 0);
    std::vector<int> stack;
    TexelBox solid;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
        std::uint32_t any = 0;
        for (int c = 0; c < cells_x; ++c) {
            const int end = std::min(width, (c + 1) * cell);
            std::uint32_t all = ~std::uint32_t{0};
            for (int x = c * cell; x < end; ++x) {
                const std::uint32_t pixel = pixel_at(row, x);
                all &= pixel;
                any |= pixel;
            }
            const bool cell_row_opaque = alpha_of(all, shift_byte) == 255;
            cell_opaque[static_cast<std::size_t>(c)] &= cell_row_opaque ? 1 : 0;
            opaque = opaque && cell_row_opaque;
        }
        if (alpha_of(any, shift_byte) != 0) {
            top = std::min(top, y);
            bottom = y;
            for (int x = 0; x < left; ++x) {
                if (alpha_of(pixel_at(row, x), shift_byte) != 0) {
                    left = x;
                    break;
                }
            }
            for (int x = width - 1; x > right; --x) {
                if (alpha_of(pixel_at(row, x), shift_byte) != 0) {
                    right = x;
                    break;
                }
            }
        }
        if ((y + 1) % cell == 0 || y + 1 == height) {
            bool any_opaque = false;
            for (int c = 0; c < cells_x; ++c) {
                int& column = opaque_above[static_cast<std::size_t>(c)];
                column = cell_opaque[static_cast<std::size_t>(c)] != 0 ? column + 1 : 0;
                any_opaque = any_opaque || column > 0;
                cell_opaque[static_cast<std::size_t>(c)] = 1;
            }
            if (any_opaque) {
                largest_under(opaque_above, y / cell, stack, solid);
            }
        }
    }
    // Cells to texels; the last row and column of cells may stop at the picture's edge.
    solid = {solid.left * cell, solid.top * cell, std::min(width, solid.right * cell),
             std::min(height, solid.bottom * cell)};
    if (right < 0) {
        return {UvRect{0, 0, 0, 0}, false};
    }
    left = std::max(left - 1, 0);
    top = std::max(top - 1, 0);
    right = std::min(right + 2, width);
    bottom = std::min(bottom + 2, height);
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    Coverage coverage{UvRect{left / w, 1.0f - bottom / h, (right - left) / w, (bottom - top) / h},
                      opaque};
    if (solid.area() > 0) {
        // The filter mixes each pixel from the two texels nearest it along each side, so only
        // points half a texel inside the opaque texels are sure to draw opaque; at the edge of
        // the picture the texture repeats its last texel.
        const float x0 = solid.left == 0 ? 0.0f : solid.left + 0.5f;
        const float x1 = solid.right == width ? w : solid.right - 0.5f;
        const float y0 = solid.top == 0 ? 0.0f : solid.top + 0.5f;
        const float y1 = solid.bottom == height ? h : solid.bottom - 0.5f;
        if (x0 < x1 && y0 < y1) {
            coverage.opaque_part = {x0 / w, 1.0f - y1 / h, (x1 - x0) / w, (y1 - y0) / h};
        }
    }
    return coverage;
}

struct TextureStore::ReadSvg {
    struct Unref {
        void operator()(RsvgHandle* svg) const { g_object_unref(svg); }
    };
    std::string origin;
    // Null when the file could not be read or parsed; freed unless add_svg takes it.
    std::unique_ptr<RsvgHandle, Unref> svg;
    std::string error; // why not
    Vector2 size_px{0, 0};
    std::optional<Drawing> probe;
};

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
    glDeleteTextures(1, &raster_sample_);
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

TextureStore::ReadSvg TextureStore::read_svg(const std::string& origin, bool probe) {
    ReadSvg svg{origin};
    // Read by us, so that a folder or a FIFO in its place is refused rather than waited on.
    const files::ReadResult read = files::read_file(origin, files::kMaxMediaFileBytes);
    if (!read.bytes) {
        svg.error = "the SVG file " + read.error;
        return svg;
    }
    GError* error = nullptr;
    svg.svg.reset(rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(read.bytes->data()),
                                            read.bytes->size(), &error));
    if (svg.svg == nullptr) {
        svg.error = std::string("cannot load SVG (") +
                    (error != nullptr ? error->message : "unknown error") + ")";
        g_clear_error(&error);
        return svg;
    }
    svg.size_px = intrinsic_size(svg.svg.get());
    if (probe) {
        const auto [width, height] = raster_size(svg.size_px, kFlatProbePx);
        svg.probe = draw_svg(svg.svg.get(), width, height);
    }
    return svg;
}

SpriteId TextureStore::add_svg(ReadSvg read) {
    SpriteId id;
    if (read.svg == nullptr) {
        id = placeholder(read.origin, read.error);
    } else {
        Entry entry;
        entry.kind = Kind::Svg;
        entry.svg = read.svg.release();
        entry.size_px = read.size_px;
        entry.origin = read.origin;
        id = add(std::move(entry));
        if (read.probe) {
            apply_probe(*find(id), *read.probe);
        }
    }
    by_path_.emplace("svg:" + read.origin, id);
    return id;
}

SpriteId TextureStore::load_sprite(const std::filesystem::path& path) {
    take_preloaded();
    const std::string origin = resolve(path).lexically_normal().string();
    if (const auto found = by_path_.find("svg:" + origin); found != by_path_.end()) {
        return found->second;
    }
    return add_svg(read_svg(origin, false));
}

std::vector<std::string>
TextureStore::new_origins(const std::vector<std::filesystem::path>& paths) const {
    std::vector<std::string> origins;
    for (const auto& path : paths) {
        std::string origin = resolve(path).lexically_normal().string();
        if (!by_path_.contains("svg:" + origin) &&
            std::find(origins.begin(), origins.end(), origin) == origins.end()) {
            origins.push_back(std::move(origin));
        }
    }
    return origins;
}

std::vector<TextureStore::ReadSvg>
TextureStore::read_svgs(const std::vector<std::string>& origins) {
    std::vector<ReadSvg> read(origins.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> pool;
    for (std::size_t i = 0; i < std::min<std::size_t>(origins.size(), kRasterThreads); ++i) {
        pool.emplace_back([&] {
            for (std::size_t k; (k = next++) < origins.size();) {
                read[k] = read_svg(origins[k], true);
            }
        });
    }
    pool.clear();
    return read;
}

void TextureStore::load_sprites(const std::vector<std::filesystem::path>& paths) {
    take_preloaded();
    // In the order asked, as loading them one by one would number them.
    for (ReadSvg& svg : read_svgs(new_origins(paths))) {
        add_svg(std::move(svg));
    }
}

void TextureStore::preload_sprites(const std::vector<std::filesystem::path>& paths) {
    take_preloaded();
    preloading_ = std::async(std::launch::async,
                             [origins = new_origins(paths)] { return read_svgs(origins); });
}

void TextureStore::take_preloaded() {
    if (!preloading_.valid()) {
        return;
    }
    for (ReadSvg& svg : preloading_.get()) {
        // A picture loaded meanwhile keeps its id; its copy here is freed with the rest.
        if (!by_path_.contains("svg:" + svg.origin)) {
            add_svg(std::move(svg));
        }
    }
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
        entry.view = upload(premultiply(std::move(*image)), Filter::Smooth);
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
    entry.mipmapped = sampling == TextureSampling::Mipmapped;
    entry.view = upload(pixels, entry.mipmapped ? Filter::Smooth : Filter::Bilinear);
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

bool TextureStore::update_texture(SpriteId id, const std::uint8_t* rgba, int width, int height,
                                  bool opaque) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->kind != Kind::Pixels ||
        entry->size_px != Vector2{static_cast<float>(width), static_cast<float>(height)}) {
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, entry->view.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    if (entry->mipmapped) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    entry->view.opaque = opaque;
    return true;
}

std::optional<PremultipliedPixels> TextureStore::read_texture(SpriteId id) const {
    const Entry* entry = find(id);
    if (entry == nullptr || entry->kind != Kind::Pixels) {
        return std::nullopt;
    }
    PremultipliedPixels pixels{
        static_cast<int>(entry->size_px.x), static_cast<int>(entry->size_px.y), {}};
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    glBindTexture(GL_TEXTURE_2D, entry->view.texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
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

std::optional<int> TextureStore::bucket_for(Entry& entry, Vector2 screen_px) {
    // The texture keeps the SVG's aspect, so its larger side must cover whichever screen side
    // needs more texels once stretched to the sprite's shape.
    const float larger = std::max(entry.size_px.x, entry.size_px.y);
    const float needed = screen_px.x > 0 && screen_px.y > 0
                             ? std::max(screen_px.x * larger / entry.size_px.x,
                                        screen_px.y * larger / entry.size_px.y)
                             : larger;
    const int bucket = size_bucket(draft_ ? needed / 2 : needed);
    if (entry.detail == Detail::Unknown && bucket > kFlatProbePx) {
        find_detail(entry);
    }
    if (entry.kind != Kind::Svg || entry.detail == Detail::Flat) {
        return std::nullopt;
    }
    return bucket;
}

void TextureStore::prepare(SpriteId id, Vector2 screen_px) {
    Entry* entry = find(id);
    if (entry == nullptr || entry->kind != Kind::Svg) {
        return;
    }
    const std::optional<int> bucket = bucket_for(*entry, screen_px);
    if (!bucket) {
        return;
    }
    if (const auto found = entry->buckets.find(*bucket); found != entry->buckets.end()) {
        // Drawn this frame, so that making room for the new rasters leaves it be.
        found->second.last_used = frame_;
        return;
    }
    const std::pair wanted(static_cast<std::size_t>(id.value - 1), *bucket);
    if (std::find(wanted_.begin(), wanted_.end(), wanted) == wanted_.end()) {
        wanted_.push_back(wanted);
    }
}

void TextureStore::rasterise_prepared(const std::function<void()>& meanwhile) {
    if (wanted_.empty()) {
        return;
    }
    // One job per picture, since one SVG handle must not draw on two threads at once; the
    // pictures themselves are drawn side by side.
    std::sort(wanted_.begin(), wanted_.end());
    std::vector<std::size_t> job_starts;
    for (std::size_t i = 0; i < wanted_.size(); ++i) {
        if (i == 0 || wanted_[i].first != wanted_[i - 1].first) {
            job_starts.push_back(i);
        }
    }
    job_starts.push_back(wanted_.size());
    const std::size_t jobs = job_starts.size() - 1;
    std::vector<Drawing> drawings(wanted_.size());
    std::mutex lock;
    std::condition_variable job_done;
    std::vector<std::size_t> done; // jobs drawn and not yet uploaded
    std::atomic<std::size_t> next_job{0};
    const auto work = [&] {
        for (std::size_t job; (job = next_job++) < jobs;) {
            for (std::size_t i = job_starts[job]; i < job_starts[job + 1]; ++i) {
                const Entry& entry = entries_[wanted_[i].first];
                const auto [width, height] = raster_size(entry.size_px, wanted_[i].second);
                drawings[i] = draw_svg(entry.svg, width, height);
            }
            const std::lock_guard guard(lock);
            done.push_back(job);
            job_done.notify_one();
        }
    };
    std::vector<std::jthread> pool;
    if (jobs == 1 && !meanwhile) {
        work();
    } else {
        for (std::size_t i = 0; i < std::min<std::size_t>(jobs, kRasterThreads); ++i) {
            pool.emplace_back(work);
        }
        if (meanwhile) {
            meanwhile();
        }
    }
    // Each picture is uploaded as soon as its thread is done with it, so that only a few
    // drawings wait in memory at a time.
    for (std::size_t uploaded = 0; uploaded < jobs; ++uploaded) {
        std::size_t job = 0;
        {
            std::unique_lock guard(lock);
            job_done.wait(guard, [&] { return !done.empty(); });
            job = done.back();
            done.pop_back();
        }
        for (std::size_t i = job_starts[job]; i < job_starts[job + 1]; ++i) {
            add_raster(entries_[wanted_[i].first], wanted_[i].second, std::move(drawings[i]));
        }
    }
    wanted_.clear();
}

void TextureStore::set_draft(bool draft) {
    if (draft_ && !draft) {
        // The draft's rasters go before the full-sized ones are made, so the two are never
        // held together.
        for (Entry& entry : entries_) {
            drop_rasters(entry, frame_);
        }
    }
    draft_ = draft;
}

unsigned TextureStore::raster_sample() {
    if (raster_sample_ == 0) {
        // Three texels a side: the driver tells textures of power-of-two sizes from others.
        const std::uint32_t clear[9] = {};
        raster_sample_ =
            upload(3, 3, clear, 3, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Filter::Bilinear);
    }
    return raster_sample_;
}

TextureView TextureStore::texture_for(SpriteId id, Vector2 screen_px) {
    if (id.value == 0) {
        return {white_, UvRect{}, true, UvRect{}, UvRect{}, Color{1, 1, 1, 1}};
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
    const std::optional<int> bucket = bucket_for(*entry, screen_px);
    if (!bucket) {
        return entry->kind == Kind::Svg ? entry->view : TextureView{checker_, UvRect{}, true};
    }
    auto found = entry->buckets.find(*bucket);
    if (found == entry->buckets.end()) {
        const auto [width, height] = raster_size(entry->size_px, *bucket);
        const Raster* raster = add_raster(*entry, *bucket, draw_svg(entry->svg, width, height));
        if (raster == nullptr) {
            return {checker_, UvRect{}, true};
        }
        return raster->view;
    }
    found->second.last_used = frame_;
    return found->second.view;
}

std::size_t TextureStore::raster_cache_limit() const {
    return raster_cache_bytes_ != 0 ? raster_cache_bytes_ : kCachedScreens * 4 * screen_pixels_;
}

void TextureStore::evict() {
    const std::size_t limit = raster_cache_limit();
    const std::size_t undrawn_limit =
        screen_pixels_ != 0 ? std::min(limit, kUndrawnScreens * 4 * screen_pixels_) : limit;
    const auto undrawn = [&](const Raster& raster) { return raster.last_used + 1 < frame_; };
    // Counted only when all the rasters together pass the allowance: most frames they do not,
    // and the count walks every picture.
    std::size_t undrawn_bytes = 0;
    if (raster_bytes_ > undrawn_limit) {
        for (const Entry& entry : entries_) {
            for (const auto& [bucket, raster] : entry.buckets) {
                undrawn_bytes += undrawn(raster) ? raster.bytes : 0;
            }
        }
    }
    while (raster_bytes_ > limit || undrawn_bytes > undrawn_limit) {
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
                log_warning(kModule, "the picture cache limit of " + megabytes(limit) +
                                         " is smaller than one frame's pictures (" +
                                         megabytes(raster_bytes_) +
                                         "); pictures are rasterised again as they come back");
            }
            return;
        }
        raster_bytes_ -= oldest->second.bytes;
        undrawn_bytes -= undrawn(oldest->second) ? oldest->second.bytes : 0;
        glDeleteTextures(1, &oldest->second.view.texture);
        oldest_entry->buckets.erase(oldest);
    }
}

void TextureStore::give_up(Entry& entry, const std::string& error) {
    log_error(kModule, entry.origin + ": cannot render SVG (" + error + "); drawing a placeholder");
    drop_rasters(entry, kEveryFrame);
    g_object_unref(entry.svg);
    entry.svg = nullptr;
    entry.kind = Kind::Placeholder;
}

void TextureStore::find_detail(Entry& entry) {
    const auto [width, height] = raster_size(entry.size_px, kFlatProbePx);
    apply_probe(entry, draw_svg(entry.svg, width, height));
}

void TextureStore::apply_probe(Entry& entry, const Drawing& probe) {
    if (probe.pixels.empty()) {
        give_up(entry, probe.error);
        return;
    }
    // The kept part holds the transparent border of any picture that does not fill its
    // whole canvas, so it is one colour only when the whole picture is.
    const std::optional<std::uint32_t> flat = uniform_pixel(probe.pixels);
    if (!flat) {
        entry.detail = Detail::Detailed;
        return;
    }
    // Every texel of any raster would be this one, so one texel draws it at every size.
    const std::uint8_t alpha = reinterpret_cast<const std::uint8_t*>(&*flat)[kCairoAlphaByte];
    // Cairo's pixels are native-endian 0xAARRGGBB words.
    const auto channel = [&](int shift) {
        return static_cast<float>((*flat >> shift) & 0xFF) / 255;
    };
    entry.view = {upload(1, 1, &*flat, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, Filter::Bilinear),
                  alpha != 0 ? UvRect{} : UvRect{0, 0, 0, 0},
                  alpha == 255,
                  UvRect{},
                  alpha == 255 ? UvRect{} : UvRect{0, 0, 0, 0},
                  Color{channel(16), channel(8), channel(0), channel(24)}};
    entry.detail = Detail::Flat;
    drop_rasters(entry, kEveryFrame);
}

void TextureStore::drop_rasters(Entry& entry, std::uint64_t drawn_before,
                                std::size_t or_larger_than) {
    std::erase_if(entry.buckets, [&](const auto& bucket) {
        const Raster& raster = bucket.second;
        if (raster.last_used >= drawn_before &&
            !(raster.last_used < frame_ && raster.bytes > or_larger_than)) {
            return false;
        }
        raster_bytes_ -= raster.bytes;
        glDeleteTextures(1, &raster.view.texture);
        return true;
    });
}

const TextureStore::Raster* TextureStore::add_raster(Entry& entry, int bucket, Drawing drawing) {
    if (drawing.pixels.empty()) {
        if (entry.kind == Kind::Svg) {
            give_up(entry, drawing.error);
        }
        return nullptr;
    }
    if (entry.kind != Kind::Svg) {
        return nullptr; // another size of it failed first
    }
    // A picture growing or shrinking (a zoom, a pop-in) keeps only the sizes it was drawn at in
    // this frame and the last one: the ones before will not come back soon. Of the last frame's,
    // only the small ones stay: a zooming background is megabytes a size, and it goes before the
    // next size is uploaded.
    drop_rasters(entry, frame_ > 0 ? frame_ - 1 : 0, kKeptPreviousSizeBytes);
    const unsigned texture =
        upload(drawing.width, drawing.height, drawing.pixels.data(), drawing.width, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, Filter::Bilinear);
    ++rasterised_;
    const Raster raster{{texture, drawing.coverage.content, drawing.coverage.opaque, drawing.kept,
                         drawing.coverage.opaque_part},
                        drawing.pixels.size() * 4,
                        frame_};
    raster_bytes_ += raster.bytes;
    const Raster* added = &entry.buckets.insert_or_assign(bucket, raster).first->second;
    evict();
    return added;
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
