// Premultiplied RGBA8 pixels, the form every texture is uploaded in.
#pragma once

#include "platform/render/renderer.h"

#include <cstdint>
#include <vector>

namespace platform::render::detail {

// RGBA8 with colour already multiplied by alpha, rows from the top.
struct PremultipliedPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// The image with its colour multiplied by its alpha.
PremultipliedPixels premultiply(Image image);
// The pixels with premultiplication undone (for reading back what was drawn).
Image unpremultiply(int width, int height, std::vector<std::uint8_t> rgba);

} // namespace platform::render::detail
