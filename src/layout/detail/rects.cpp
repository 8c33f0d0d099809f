/*
 * Converts between screen pixels and a parent's local units to place rectangles over screen areas.
 * The safe-area placement picks its edges in pixels, converts them and writes the result to the
 * rectangle.
 */
#include "layout/detail/rects.h"

#include "platform/ui/detail/layout.h"

#include <cmath>

namespace Core::detail {

using platform::Vector2;

Vector2 ScreenSize(const platform::Component& c) {
    const platform::Screen& s = const_cast<platform::Component&>(c).world().screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

void ResetRect(platform::RectTransform& rect, Vector2 pivot) {
    rect.transform().set_local_scale({1, 1, 1});
    rect.anchoredPosition = {0, 0};
    rect.pivot = pivot;
}

Placed PlaceOverScreenRect(const platform::RectTransform& rect, platform::ScreenRect pixels) {
    const auto parent = platform::ui::detail::parent_placement(rect.object(), ScreenSize(rect));
    // A parent scaled to nothing holds nothing: the rectangle stays empty rather than infinite.
    const Vector2 scale{std::abs(parent.scale.x) > 0 ? parent.scale.x : 1,
                        std::abs(parent.scale.y) > 0 ? parent.scale.y : 1};
    const Vector2 centre = parent.local_min + parent.local_size * 0.5f;
    // With parent origin 100, scale 2 and local centre 0, pixel 300 lands at (300 - 100) / 2 =
    // 100.
    const Vector2 corner = (Vector2(pixels.x, pixels.y) - parent.origin) / scale;
    return {corner - centre, Vector2(pixels.width, pixels.height) / scale};
}

} // namespace Core::detail

namespace Core::detail {

void PlaceOverSafeArea(platform::RectTransform& rect, bool ignoreLeftSide, bool ignoreRightSide) {
    const platform::Screen& screen = rect.world().screen();
    const platform::ScreenRect safe = screen.safe_area();
    // On a screen 1000 wide with a safe area from 50 to 950, ignoreRightSide alone gives 0 to 950.
    const float x0 = ignoreRightSide ? 0 : safe.x;
    const float x1 = ignoreLeftSide ? static_cast<float>(screen.width) : safe.x + safe.width;
    const Placed placed = PlaceOverScreenRect(rect, {x0, safe.y, x1 - x0, safe.height});
    // The anchors and pivot must match what PlaceOverScreenRect assumes: an offset from the
    // parent's centre to the bottom-left corner.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.pivot = {0, 0};
    rect.sizeDelta = placed.size;
    rect.anchoredPosition = placed.position;
}

} // namespace Core::detail
