// Splits rich text into runs of one style, for the text renderer.
#pragma once

#include "platform/engine/math.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::render::detail {

// A stretch of text drawn in one colour, weight and size.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    int size_px = 0;
    bool operator==(const TextRun&) const = default;
};

// Runs of `text` with its tags applied over the base colour and size. Known tags are
// <color=#RRGGBB>, <color=#RRGGBBAA>, <b>, <size=N> and their closing tags; any other tag, and a
// closing tag with nothing open, stays in the text as written.
std::vector<TextRun> parse_rich_text(std::string_view text, const Color& color, int size_px);

} // namespace platform::render::detail
