/*
 * Gives an element's screen rectangle and moves its corners. rect works the placement out through
 * the ancestors at each call, while each offset setter changes size and position together so that
 * the opposite corner stays where it is.
 */
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

namespace platform {

ui::Rect RectTransform::rect() const {
    const Screen& screen = world().screen();
    return ui::detail::placement_of(object(), Vector2(screen.width, screen.height)).screen_rect();
}

void RectTransform::set_offset_min(Vector2 offset) {
    const Vector2 shift = offset - offset_min();
    // A shift of 10 with pivot 0.5 takes 10 off the size and moves the pivot by 5.
    sizeDelta -= shift;
    anchoredPosition += shift * (Vector2(1) - pivot);
}

void RectTransform::set_offset_max(Vector2 offset) {
    const Vector2 shift = offset - offset_max();
    sizeDelta += shift;
    anchoredPosition += shift * pivot;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

REGISTER_COMPONENT(RectTransform);

} // namespace platform
