// Geometry shared by the collider shapes.
#pragma once

#include "platform/engine/math.h"

#include <optional>

namespace platform::detail {

// Where a line crosses the slabs of a box centred on the origin with half extents `half`.
struct SlabCrossing {
    // Line parameter where the line enters and leaves the box (enter may be negative).
    float enter = 0;
    float leave = 0;
    // The axis of the face it enters through, and that face's side (-1 or +1).
    int axis = 0;
    float side = 0;
};

// The crossing of the line `origin + t * direction` with the box, or nullopt when it misses.
std::optional<SlabCrossing> cross_slabs(const Vector3& origin, const Vector3& direction,
                                        const Vector3& half);

// The point of segment a–b nearest to `point`.
Vector3 closest_on_segment(const Vector3& a, const Vector3& b, const Vector3& point);

} // namespace platform::detail
