/*
 * Puts an element's pivot on the pointer, plus an offset. follow looks up the rect transform, the
 * parent's placement and the pointer afresh at each call; a point from pointerSource wins over the
 * input system's position.
 */
#include "platform/engine/log.h"
#include "platform/input/input.h"
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

namespace platform {

void FollowPointer::Awake() {
    if (!object().get_component<RectTransform>()) {
        log_error("ui", ui::detail::describe(*this) + ": needs a RectTransform beside it to move");
    }
}

void FollowPointer::follow() {
    auto* rect = object().get_component<RectTransform>();
    if (!rect) {
        return;
    }
    const Screen& screen = world().screen();
    const ui::detail::Placement parent =
        ui::detail::parent_placement(object(), Vector2(screen.width, screen.height));
    const std::optional<Vector2> source = pointerSource ? pointerSource() : std::nullopt;
    const Vector2 pointer = source ? *source : world().system<Input>().pointer_position();
    // The offset is added after the conversion to parent units, so at 2 pixels per unit an offset
    // of 10 shows as 20 pixels.
    rect->anchoredPosition = ui::detail::anchored_position_at(parent, *rect, pointer) + offset;
}

void FollowPointer::Reflect(TypeBuilder<FollowPointer>& t) {
    t.field("offset", &FollowPointer::offset);
}

REGISTER_COMPONENT(FollowPointer);

} // namespace platform
