// Easing curves: how a tween's progress through time maps to progress along its change.
#pragma once

#include <optional>
#include <string_view>

namespace platform::tween {

// Linear, then In, Out and InOut of each family. In starts slow, Out ends slow, InOut does both.
// Back overshoots (In dips below 0, Out passes 1), Elastic springs past both ends, Bounce
// rebounds off the end value without passing it.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased progress at time fraction `t`, clamped to [0, 1]; exactly 0 at 0 and exactly 1 at 1.
float ease(Ease curve, float t);

// The curve's own formula at any `t`, not clamped: a frame-stepped animation whose last step
// lands a little past its end overshoots along the curve. Expo and Elastic are exactly 0 at 0 and
// exactly 1 at 1, as their formulas only approach those values.
float curve_value(Ease curve, float t);

// The curve named in a data file: the enum name in lowerCamel ("linear", "inQuad", "inOutBack").
std::optional<Ease> ease_from_name(std::string_view name);

} // namespace platform::tween
