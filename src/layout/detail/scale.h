// The scale factors the ScaleFollow listeners share.
#pragma once

#include "platform/engine/object.h"

namespace Core::detail {

// The factors that turn `own` into (p_w, p_h), per axis; 0 along an axis the rectangle has no
// positive size on, so that an empty rectangle never scales to infinity.
platform::Vector2 FitFactors(platform::Vector2 own, float p_w, float p_h);

// Which factor a uniform scale takes: none (each axis its own), the smaller or the larger.
enum class Keep { None, Min, Max };
// Scales `t` by `factors`: (x, y, 1), or the smaller / larger factor on all three axes.
void SetScale(platform::Transform& t, platform::Vector2 factors, Keep keep);

} // namespace Core::detail
