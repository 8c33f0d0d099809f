/*
 * Intersects lines with origin-centred boxes and finds nearest points on segments. Both functions
 * keep no state, and cross_slabs expects the line already in the box's frame.
 */
#include "platform/physics/detail/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::detail {

std::optional<SlabCrossing> cross_slabs(const Vector3& origin, const Vector3& direction,
                                        const Vector3& half) {
    SlabCrossing c;
    c.enter = -std::numeric_limits<float>::infinity();
    c.leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A line parallel to these two faces misses if it runs outside them; otherwise this axis
        // sets no limit.
        if (std::abs(direction[i]) < 1e-12f) {
            if (std::abs(origin[i]) > half[i]) {
                return std::nullopt;
            }
            continue;
        }
        float near_t = (-half[i] - origin[i]) / direction[i];
        float far_t = (half[i] - origin[i]) / direction[i];
        if (near_t > far_t) {
            std::swap(near_t, far_t);
        }
        // The last face entered is the one hit. From (-5, 0, 0) along +x with half extents 1,
        // enter is 4, leave 6, axis 0 and side -1.
        if (near_t > c.enter) {
            c.enter = near_t;
            c.axis = i;
            c.side = direction[i] > 0 ? -1.0f : 1.0f;
        }
        c.leave = std::min(c.leave, far_t);
        if (c.enter > c.leave) {
            return std::nullopt;
        }
    }
    return c;
}

Vector3 closest_on_segment(const Vector3& a, const Vector3& b, const Vector3& point) {
    const Vector3 ab = b - a;
    const float length_squared = glm::dot(ab, ab);
    // Both ends coincide, and the division below would be by zero.
    if (length_squared <= 0) {
        return a;
    }
    const float t = std::clamp(glm::dot(point - a, ab) / length_squared, 0.0f, 1.0f);
    return a + ab * t;
}

} // namespace platform::detail
