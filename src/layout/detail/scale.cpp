/*
 * Computes per-axis factors from a rectangle's own size and a reported one, and applies them to a
 * transform separately or as one uniform scale.
 */
#include "layout/detail/scale.h"

#include <algorithm>

namespace Core::detail {

platform::Vector2 FitFactors(platform::Vector2 own, float p_w, float p_h) {
    // Own size 50 by 0 reported 100 by 80 gives (2, 0), so Keep::Min yields scale 0.
    return {own.x > 0 ? p_w / own.x : 0, own.y > 0 ? p_h / own.y : 0};
}

void SetScale(platform::Transform& t, platform::Vector2 f, Keep keep) {
    switch (keep) {
    case Keep::None:
        t.set_local_scale({f.x, f.y, 1});
        break;
    case Keep::Min: {
        const float s = std::min(f.x, f.y);
        t.set_local_scale({s, s, s});
        break;
    }
    case Keep::Max: {
        const float s = std::max(f.x, f.y);
        t.set_local_scale({s, s, s});
        break;
    }
    }
}

} // namespace Core::detail
