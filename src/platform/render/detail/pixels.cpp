/*
 * Converts RGBA8 pixels to and from colour multiplied by alpha, working in the buffer handed in
 * and moving it on to the result.
 */
#include "platform/render/detail/pixels.h"

namespace platform::render::detail {

PremultipliedPixels premultiply(Image image) {
    PremultipliedPixels out{image.width, image.height, std::move(image.rgba)};
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const unsigned alpha = out.rgba[i + 3];
        // Opaque pixels, most of any picture and all of a captured frame, stay as they are.
        if (alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
            out.rgba[i + c] = static_cast<std::uint8_t>((out.rgba[i + c] * alpha + 127) / 255);
        }
    }
    return out;
}

Image unpremultiply(int width, int height, std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        // Zero alpha would divide by zero below, so those pixels keep their bytes.
        if (alpha == 0 || alpha == 255) {
            continue;
        }
        for (std::size_t c = 0; c < 3; ++c) {
            const unsigned value = (rgba[i + c] * 255u + alpha / 2) / alpha;
            // Colour above its alpha overshoots: 200 at alpha 100 gives 510, held to 255.
            rgba[i + c] = static_cast<std::uint8_t>(value > 255 ? 255 : value);
        }
    }
    return Image{width, height, std::move(rgba)};
}

} // namespace platform::render::detail
