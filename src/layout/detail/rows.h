// What the rows and columns of the resize scheme share: laying their children out end to end,
// deciding whether a scroll view around them must scroll or roll, and wrapping an endless row's
// children around so that they always cover the viewport.
#pragma once

#include "platform/ui/ui.h"

#include <vector>

namespace Core::detail {

using Children = std::vector<platform::Handle<platform::RectTransform>>;

// Along which axis a row runs.
enum class Axis { Horizontal, Vertical };

// Lays out `group`'s active children with a non-zero size across the axis end to end, from 0,
// `spacing` apart (also before a first child that follows skipped ones), each scaled uniformly
// to fill `across` (the row's height, the column's width). Fills `children` and returns the
// length of the row.
float LayOutLine(platform::Object& group, Axis axis, float across, float spacing,
                 Children& children);

// Whether a scroll view must roll (endless: the line is longer than the viewport by more than
// its first item), merely scroll (longer), or stay still, for a line of `length` along `axis`
// in `scroll`'s viewport that starts with `first`.
enum class Rolling { Still, Elastic, Endless };
Rolling DecideRolling(const platform::ScrollRect& scroll, Axis axis, float length,
                      const platform::RectTransform& first);
// Sets `scroll` for `rolling`: enabled and unrestricted, enabled and elastic, or disabled.
void ApplyRolling(platform::ScrollRect& scroll, Rolling rolling);

// The viewport of `scroll` (its own rectangle when it names none).
platform::RectTransform* ViewportOf(const platform::ScrollRect& scroll);
// The resolved size of `rect`'s element in its own units.
platform::Vector2 SizeOf(const platform::RectTransform& rect);

// Moves the children of an endless line from one end to the other until they cover `viewport`
// on both sides; `children` is kept in visual order.
void WrapLine(Axis axis, const platform::RectTransform& viewport, float spacing,
              Children& children);

} // namespace Core::detail
