/*
 * Splits marked-up text into runs of one colour, weight and size. The parser walks the text once,
 * handing what lies between a '<' and the next '>' to the style stacks; an accepted tag changes
 * the style and vanishes, and anything else stays as literal text. Each piece of text takes the
 * style on top of the stacks when it is reached, so tags need neither closing nor strict nesting
 * across kinds.
 */
#include "platform/render/detail/rich_text.h"

#include <charconv>
#include <optional>

namespace platform::render::detail {
namespace {

constexpr int kMaxSizePx = 1000;

std::optional<int> parse_int(std::string_view digits) {
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Trailing characters fail just as overflow does, so "12px" is no number.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<Color> parse_hex_color(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) {
        return std::nullopt;
    }
    if (hex[0] != '#') {
        return std::nullopt;
    }
    float channels[4] = {1, 1, 1, 1};
    // Seven characters fill three channels and leave alpha at 1; nine fill all four.
    for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned value = 0;
        const char* first = hex.data() + 1 + i * 2;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        if (error != std::errc() || end != first + 2) {
            return std::nullopt;
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// The style stack while walking the text; the bottom entries are the base style.
struct Styles {
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold_depth = 0;

    // Applies the tag between '<' and '>'; false when it is not one of ours.
    bool apply(std::string_view tag) {
        if (tag == "b") {
            ++bold_depth;
            return true;
        }
        if (tag == "/b" && bold_depth > 0) {
            --bold_depth;
            return true;
        }
        // The base entry is never popped, so back() has a style to give throughout; a closing tag
        // with nothing open falls through to false and shows as text.
        if (tag == "/color" && colors.size() > 1) {
            colors.pop_back();
            return true;
        }
        if (tag == "/size" && sizes.size() > 1) {
            sizes.pop_back();
            return true;
        }
        if (tag.starts_with("color=")) {
            const std::optional<Color> color = parse_hex_color(tag.substr(6));
            if (color) {
                colors.push_back(*color);
            }
            return color.has_value();
        }
        if (tag.starts_with("size=")) {
            const std::optional<int> size = parse_int(tag.substr(5));
            if (!size || *size <= 0 || *size > kMaxSizePx) {
                return false;
            }
            sizes.push_back(*size);
            return true;
        }
        return false;
    }
};

} // namespace

std::vector<TextRun> parse_rich_text(std::string_view text, const Color& color, int size_px) {
    Styles styles{{color}, {size_px}, 0};
    std::vector<TextRun> runs;
    auto append = [&](std::string_view piece) {
        const TextRun style{{}, styles.colors.back(), styles.bold_depth > 0, styles.sizes.back()};
        // Tags that leave the style as it was do not split a run: "a<b></b>c" gives one run, "ac".
        if (runs.empty() || runs.back().color != style.color || runs.back().bold != style.bold ||
            runs.back().size_px != style.size_px) {
            runs.push_back(style);
        }
        runs.back().text += piece;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // In "1 < 2 <b>x" the first '<' offers " 2 <b" as a tag, which is refused; the second
            // '<' then gets its own try.
            const std::size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos &&
                styles.apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // Searching from i + 1 takes a refused '<' into the piece as text, so the loop moves
        // forward each time.
        const std::size_t next = text.find('<', i + 1);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        append(text.substr(i, end - i));
        i = end;
    }
    return runs;
}

} // namespace platform::render::detail
