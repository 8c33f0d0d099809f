/*
 * Converts the sprite's pixel size to world units and derives scale, rectangle size and vertical
 * offset from it on each report. Without a measurable sprite a report changes nothing.
 */
#include "layout/StrechSpriteRenderer.h"

#include "platform/engine/world.h"
#include "platform/render/renderer.h"

#include <algorithm>

namespace Core {

using platform::Vector2;

void StrechSpriteRenderer::OnCreated() {
    _sr = object().get_component<platform::SpriteRenderer>();
}

Vector2 StrechSpriteRenderer::SpritePixels() {
    const platform::SpriteRenderer* sr = _sr.get();
    if (!sr || sr->sprite.empty()) {
        return {0, 0};
    }
    // A failed measurement is remembered as zero too, so it is not tried again until the sprite
    // name changes.
    if (sr->sprite != _measured) {
        _measured = sr->sprite;
        _pixels = platform::render::svg_size_px(world().config().assets / sr->sprite)
                      .value_or(Vector2(0, 0));
    }
    return _pixels;
}

void StrechSpriteRenderer::Resize(float p_w, float p_h) {
    const Vector2 pixels = SpritePixels();
    const float units_per_pixel = _sr && _sr->pixelsPerUnit > 0 ? 1 / _sr->pixelsPerUnit : 0;
    const Vector2 size = pixels * units_per_pixel;
    if (!(size.x > 0 && size.y > 0)) {
        return;
    }
    const float a = p_w / size.x;
    const float b = p_h / size.y;
    platform::Vector3 scale{a, b, 1};
    if (ScaleMode == EScaleMode::MIN) {
        scale = platform::Vector3(std::min(a, b));
    } else if (ScaleMode == EScaleMode::MAX) {
        scale = platform::Vector3(std::max(a, b));
    }
    transform().set_local_scale(scale);
    // Dividing by a and b, not by the chosen scale, gives back the sprite's own size in units. A
    // zero report would make this 0 / 0.
    if (RT && a != 0 && b != 0) {
        RT->sizeDelta = {p_w / a, p_h / b};
    }
    float y = 0;
    if (ScaleMode != EScaleMode::STRECH && Attach != EAttach::MIDDLE) {
        const float height = RT ? RT->sizeDelta.y : size.y;
        // Height 4 at scale 2 in a report of 10 leaves 2, so UP shifts by 1 and DOWN by -1. With
        // MAX the remainder can be negative, which lines up the same edges.
        y = (p_h - height * scale.y) * (Attach == EAttach::UP ? 0.5f : -0.5f);
    }
    transform().set_local_position({0, y, 0});
}

void StrechSpriteRenderer::Reflect(platform::TypeBuilder<StrechSpriteRenderer>& t) {
    t.base<ABSMBListener>()
        .field("Attach", &StrechSpriteRenderer::Attach)
        .field("ScaleMode", &StrechSpriteRenderer::ScaleMode);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::StrechSpriteRenderer, "StrechSpriteRenderer");
