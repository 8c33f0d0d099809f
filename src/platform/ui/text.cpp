/*
 * Draws a label in three steps: sizes go from canvas units to screen pixels, the renderer turns
 * the string into a sprite, and that sprite is placed in the element's rectangle as a quad. The
 * quad takes the label's own measured size, not the rectangle's, so alignment is worked out here
 * from the difference between the two.
 */
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

#include <cmath>
#include <regex>

namespace platform {
namespace {

render::TextAlign to_render(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Center:
        return render::TextAlign::Center;
    case TextAlignment::Right:
        return render::TextAlign::Right;
    case TextAlignment::Left:
        break;
    }
    return render::TextAlign::Left;
}

// The text with every <size=N> tag turned from canvas units into screen pixels.
std::string scale_size_tags(const std::string& text, float pixels_per_unit) {
    // Matches whole numbers only; other tags, including closing ones, are copied through
    // unchanged.
    static const std::regex size_tag(R"(<size=(\d+)>)");
    std::string out;
    auto last = text.cbegin();
    for (std::sregex_iterator it(text.begin(), text.end(), size_tag), end; it != end; ++it) {
        const auto& match = *it;
        out.append(last, match[0].first);
        // At 1.5 pixels per unit, <size=25> gives 37.5 and becomes <size=38>. The floor of 1 keeps
        // tiny scales from producing size 0.
        const long scaled = std::lround(std::stof(match[1].str()) * pixels_per_unit);
        out += "<size=" + std::to_string(std::max(1L, scaled)) + ">";
        last = match[0].second;
    }
    // Copies what follows the last tag, or the whole string when none matched.
    out.append(last, text.cend());
    return out;
}

} // namespace

void Text::Awake() {
    ui::detail::check_range(*this, "fontSize", fontSize, 1, 1000);
}

void Text::draw(const ui::detail::DrawContext& context) const {
    if (text.empty()) {
        return;
    }
    // A mirrored element has a negative scale, but the font size must stay positive.
    const float pixels_per_unit = std::abs(context.placement.scale.y);
    const ui::Rect rect = context.placement.screen_rect();
    // A wrap width of 0 stands for no wrapping, so a wrapped label in a rectangle under one pixel
    // wide gets 1 instead.
    const render::TextStyle style{
        .size_px = std::max(1, static_cast<int>(std::lround(fontSize * pixels_per_unit))),
        .wrap_width_px = wrap ? std::max(1, static_cast<int>(rect.width)) : 0,
        .align = to_render(alignment),
        .color = color};
    const render::TextLabel label =
        context.renderer.render_text(scale_size_tags(text, pixels_per_unit), style);
    const Vector2 size(label.width_px, label.height_px);
    float x = rect.x;
    // A label wider than its rectangle spills over: 140 pixels centred in 100 starts 20 pixels
    // left of it.
    if (alignment == TextAlignment::Center) {
        x += (rect.width - size.x) / 2;
    } else if (alignment == TextAlignment::Right) {
        x += rect.width - size.x;
    }
    // Whole pixels keep the glyphs as sharp as they were rendered.
    const ui::Rect at{std::round(x), std::round(rect.y + (rect.height - size.y) / 2), size.x,
                      size.y};
    // The style already coloured the glyphs, so the tint is white and adds only the inherited
    // opacity.
    context.renderer.draw_quad({.sprite = label.sprite,
                                .model = context.model(at),
                                .pivot = {0, 0},
                                .tint = {1, 1, 1, context.alpha}});
}

void Text::Reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field<Color>("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap)
        .field<bool>("raycastTarget", &Text::raycastTarget);
}

REGISTER_COMPONENT(Text);

} // namespace platform
