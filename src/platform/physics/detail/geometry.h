// Geometry shared by the collider shapes.
#pragma once

#include "platform/engine/math.h"

#include <optional>
#include <vector>

namespace platform {
class BoxCollider;
class EdgeCollider2D;
} // namespace platform

namespace platform::detail {

// A box collider in world space: its centre, unit axes and half extents along them.
struct OrientedBox {
    Vector3 center;
    Vector3 axes[3];
    Vector3 half;

    Vector3 to_local(const Vector3& world) const {
        const Vector3 d = world - center;
        return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
    }
    Vector3 to_world(const Vector3& local) const {
        return center + axes[0] * local.x + axes[1] * local.y + axes[2] * local.z;
    }
};

// Where a box collider is now.
OrientedBox world_box(const BoxCollider& box);
// The corners of an edge collider's line in world space (one point when it has none).
std::vector<Vector3> world_points(const EdgeCollider2D& edge);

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
