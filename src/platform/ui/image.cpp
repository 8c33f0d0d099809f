/*
 * Draws a sprite as one quad over the element's screen rectangle. The rectangle is first fitted to
 * the sprite's proportions if asked, then cut to the fill amount, and the tint is darkened while a
 * Button on the same object is held.
 */
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace platform {
namespace {

// How much darker a held button's image draws.
constexpr float kHeldShade = 0.75f;

// The largest rectangle of the sprite's proportions centred in `rect`.
ui::Rect fit_aspect(const ui::Rect& rect, Vector2 sprite_px) {
    if (sprite_px.x <= 0 || sprite_px.y <= 0) {
        return rect;
    }
    // The smaller ratio wins so that both sides fit: a 50 x 100 sprite in a 200 x 100 rectangle
    // gets k = 1 and starts 75 from the left.
    const float k = std::min(rect.width / sprite_px.x, rect.height / sprite_px.y);
    const Vector2 size = sprite_px * k;
    return {rect.x + (rect.width - size.x) / 2, rect.y + (rect.height - size.y) / 2, size.x,
            size.y};
}

} // namespace

void Image::Awake() {
    ui::detail::check_range(*this, "fillAmount", fillAmount, 0, 1);
}

void Image::draw(const ui::detail::DrawContext& context) const {
    // Awake checks the amount only once, so a value changed later is clamped here again.
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fill <= 0) {
        return;
    }
    const render::SpriteId id = context.sprites.get(context.renderer, sprite);
    ui::Rect rect = context.placement.screen_rect();
    if (preserveAspect && !sprite.empty()) {
        rect = fit_aspect(rect, context.renderer.sprite_size_px(id));
    }
    // Filling cuts the sprite rather than squeezing it: the uv shrinks with the width.
    rect.width *= fill;
    const Button* button = object().get_component<Button>();
    const float shade = button && button->is_held() ? kHeldShade : 1;
    // The pivot has to be (0, 0) because context.model places the quad by its bottom-left corner.
    context.renderer.draw_quad(
        {.sprite = id,
         .model = context.model(rect),
         .pivot = {0, 0},
         .uv = {0, 0, fill, 1},
         .tint = {color.r * shade, color.g * shade, color.b * shade, color.a * context.alpha}});
}

void Image::Reflect(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field<Color>("color", &Image::color)
        .field("fillAmount", &Image::fillAmount)
        .field<bool>("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect);
}

REGISTER_COMPONENT(Image);

} // namespace platform
