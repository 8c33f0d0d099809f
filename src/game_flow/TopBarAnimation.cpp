/*
 * Each frame turns the scroll view's position into an offset for the bar. Start records the
 * resting height and the slide distance, and Update places the bar from those two values, not from
 * where it is now, so no error builds up. Reading and writing the height must use the same canvas
 * scale.
 */
#include "game_flow/TopBarAnimation.h"

#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

namespace {

float canvas_scale(const Object& object) {
    const Canvas* canvas = object.get_component_in_parent<Canvas>();
    return canvas ? canvas->scaleFactor() : 1.0f;
}

} // namespace

float TopBarAnimation::screen_y() const {
    if (const auto* rect = object().get_component<RectTransform>()) {
        return rect->anchoredPosition.y * canvas_scale(object());
    }
    return transform().position().y;
}

void TopBarAnimation::set_screen_y(float y) {
    if (auto* rect = object().get_component<RectTransform>()) {
        rect->anchoredPosition.y = y / canvas_scale(object());
        return;
    }
    Vector3 p = transform().position();
    p.y = y;
    transform().set_position(p);
}

void TopBarAnimation::Start() {
    originalYpos = screen_y();
    // The slide distance grows with the screen height: 1200 pixels give 1200 / 600 * 92 = 184.
    BarHeight = static_cast<float>(world().screen().height) / 600.0f * 92.0f;
}

void TopBarAnimation::Update() {
    const ScrollRect* scroll = ScrollComp.get();
    if (!scroll || ShowUpSpeed <= 0) {
        return;
    }
    // With ShowUpSpeed 0.2, a scroll position of 0.9 gives t = 0.5, and 0.8 or lower is held at 1.
    const float t =
        std::clamp((1 - scroll->vertical_normalized_position()) / ShowUpSpeed, 0.0f, 1.0f);
    set_screen_y(originalYpos - t * BarHeight);
}

void TopBarAnimation::Reflect(TypeBuilder<TopBarAnimation>& t) {
    t.field("ScrollComp", &TopBarAnimation::ScrollComp)
        .field("ShowUpSpeed", &TopBarAnimation::ShowUpSpeed)
        .field("BarHeight", &TopBarAnimation::BarHeight)
        .field("originalYpos", &TopBarAnimation::originalYpos);
}

REGISTER_COMPONENT(TopBarAnimation);
