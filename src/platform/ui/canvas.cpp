/*
 * Ties a canvas to the screen: the scale factor is worked out from the current screen size at each
 * call, and the two conversions divide or multiply by it.
 */
#include "platform/engine/log.h"
#include "platform/ui/detail/layout.h"
#include "platform/ui/ui.h"

namespace platform {

float Canvas::scaleFactor() const {
    const Screen& screen = world().screen();
    return ui::detail::scale_factor(*this, Vector2(screen.width, screen.height));
}

void Canvas::Awake() {
    // One bad side replaces both, so 800 x 0 becomes 1920 x 1080 and not 800 x 1080.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) {
        log_error("ui", ui::detail::describe(*this) +
                            ": referenceResolution must be positive; using 1920 x 1080");
        referenceResolution = {1920, 1080};
    }
    ui::detail::check_range(*this, "matchWidthOrHeight", matchWidthOrHeight, 0, 1);
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("sortingOrder", &Canvas::sortingOrder);
}

REGISTER_COMPONENT(Canvas);

// At a scale factor of 2, pixel 300 is unit 150.
Vector2 ui::screen_to_canvas(const Canvas& canvas, Vector2 pixels) {
    return pixels / canvas.scaleFactor();
}

Vector2 ui::canvas_to_screen(const Canvas& canvas, Vector2 units) {
    return units * canvas.scaleFactor();
}

} // namespace platform
