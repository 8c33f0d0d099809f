// Small pieces the stretching, scaling and safe-area listeners share.
#pragma once

#include "platform/engine/world.h"
#include "platform/ui/ui.h"

namespace Core::detail {

// The screen's size in pixels.
platform::Vector2 ScreenSize(const platform::Component& c);
// Scale 1, placed on its anchors, with the given pivot: the creation step of the listeners that
// drive their rectangle.
void ResetRect(platform::RectTransform& rect, platform::Vector2 pivot);
// A screen rectangle (pixels) in the units of `rect`'s parent, relative to the parent's centre:
// the anchoredPosition and sizeDelta that put `rect` (anchored at the parent's centre, pivot at
// its bottom-left) over it.
struct Placed {
    platform::Vector2 position, size;
};
Placed PlaceOverScreenRect(const platform::RectTransform& rect, platform::ScreenRect pixels);

} // namespace Core::detail

namespace Core::detail {

// Puts `rect` (pivot at its bottom-left, anchored at its parent's centre) over the screen's safe
// area; an ignored side reaches the screen's edge instead. (The flags are crossed as the scene
// data has always had them: IgnoreRightSide frees the left edge, IgnoreLeftSide the right.)
void PlaceOverSafeArea(platform::RectTransform& rect, bool ignoreLeftSide, bool ignoreRightSide);

} // namespace Core::detail
