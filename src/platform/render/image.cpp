/*
 * Turns PNG and JPEG bytes into RGBA pictures, and pictures into PNG files. Reading goes from a
 * size-capped file read to the in-memory decoder; writing goes through the in-memory encoder and
 * then replaces the file in one step. A failed decode is an empty optional and a failed encode is
 * an empty byte vector, so callers must test the result before using it.
 */
#include "platform/engine/log.h"
#include "platform/files/files.h"
#include "platform/render/renderer.h"

// stb is compiled here, the one place that decodes and encodes image files.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform::render {
namespace {

constexpr std::string_view kModule = "render";

// The callback stb hands its output to; `context` is the vector that encode_png passed. Appending
// keeps the result right whether the output comes in one piece or several.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// stb is given no buffer length, so this check keeps encode_png from reading past the pixels. A 2
// x 3 picture must hold exactly 24 bytes; the product is formed in size_t so that large sizes do
// not overflow int.
bool well_formed(const Image& image) {
    return image.width > 0 && image.height > 0 &&
           image.rgba.size() == static_cast<std::size_t>(image.width) * image.height * 4;
}

} // namespace

std::optional<Image> decode_image(std::span<const std::uint8_t> bytes, std::string_view origin) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb convert to RGBA whatever the file holds, which is why four bytes a
    // pixel can be copied below; `channels` only receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (pixels == nullptr) {
        log_error(kModule,
                  std::string(origin) + ": cannot decode image (" + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    Image image{width, height, {}};
    // The buffer belongs to stb, so it is copied out before being freed.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<Image> read_image(const std::filesystem::path& path) {
    const files::ReadResult read = files::read_file(path, files::kMaxMediaFileBytes);
    if (!read.bytes) {
        log_error(kModule, path.string() + ": the image file " + read.error);
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(read.bytes->data());
    return decode_image({data, read.bytes->size()}, path.string());
}

std::vector<std::uint8_t> encode_png(const Image& image) {
    std::vector<std::uint8_t> out;
    if (!well_formed(image)) {
        return out;
    }
    stbi_write_png_to_func(append_bytes, &out, image.width, image.height, 4, image.rgba.data(),
                           image.width * 4);
    return out;
}

bool write_png(const std::filesystem::path& path, const Image& image) {
    const std::vector<std::uint8_t> bytes = encode_png(image);
    if (bytes.empty()) {
        log_error(kModule, path.string() + ": cannot write an empty or malformed image");
        return false;
    }
    // Atomic, so that a full disk leaves the earlier picture rather than a cut-off one.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto error = files::write_atomically(path, text)) {
        log_error(kModule, path.string() + ": cannot write PNG file (" + *error + ")");
        return false;
    }
    return true;
}

} // namespace platform::render
