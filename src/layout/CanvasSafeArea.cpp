/*
 * Turns the safe area from pixels into anchors between 0 and 1. Start applies it once; Update
 * compares the screen's area with lastSafeArea every frame and writes the anchors again when the
 * two differ.
 */
#include "layout/CanvasSafeArea.h"

#include "platform/engine/world.h"

namespace Common {

void CanvasSafeArea::Awake() {
    canvas = object().get_component<platform::Canvas>();
}

void CanvasSafeArea::Start() {
    lastSafeArea = world().screen().safe_area();
    ApplySafeArea();
}

void CanvasSafeArea::Update() {
    if (world().screen().safe_area() != lastSafeArea) {
        lastSafeArea = world().screen().safe_area();
        ApplySafeArea();
    }
}

void CanvasSafeArea::ApplySafeArea() {
    platform::RectTransform* rect = SafeAreaRect.get();
    if (!rect) {
        return;
    }
    const platform::Screen& screen = world().screen();
    const platform::ScreenRect safe = screen.safe_area();
    // A screen with no pixels (a minimised window) keeps the anchors of the last real one.
    if (screen.width <= 0 || screen.height <= 0) {
        return;
    }
    const float wc = static_cast<float>(screen.width);
    const float hc = static_cast<float>(screen.height);
    // On a screen of 1000 by 2000, a safe area at (0, 100) of 1000 by 1800 gives the anchors (0,
    // 0.05) and (1, 0.95). The rectangle's other layout values are left alone.
    rect->anchorMin = {safe.x / wc, safe.y / hc};
    rect->anchorMax = {(safe.x + safe.width) / wc, (safe.y + safe.height) / hc};
}

void CanvasSafeArea::Reflect(platform::TypeBuilder<CanvasSafeArea>& t) {
    t.field("SafeAreaRect", &CanvasSafeArea::SafeAreaRect)
        .method("ApplySafeArea", &CanvasSafeArea::ApplySafeArea);
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::CanvasSafeArea, "CanvasSafeArea");
