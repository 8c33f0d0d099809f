#include "platform/engine/log.h"
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::tween {
namespace {

// Centripetal knot spacing: the square root of the distance. Coincident points get a tiny
// spacing instead of 0 so the blend weights below stay finite.
float knot_step(const Vector3& a, const Vector3& b) {
    return std::max(std::sqrt(glm::distance(a, b)), 1e-4f);
}

Vector3 blend(const Vector3& a, const Vector3& b, float ta, float tb, float u) {
    return a * ((tb - u) / (tb - ta)) + b * ((u - ta) / (tb - ta));
}

// The point at fraction s of the segment p1 -> p2 (Barry and Goldman's pyramid form).
Vector3 catmull_rom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                    float s) {
    const float t0 = 0;
    const float t1 = t0 + knot_step(p0, p1);
    const float t2 = t1 + knot_step(p1, p2);
    const float t3 = t2 + knot_step(p2, p3);
    const float u = t1 + s * (t2 - t1);
    const Vector3 a1 = blend(p0, p1, t0, t1, u);
    const Vector3 a2 = blend(p1, p2, t1, t2, u);
    const Vector3 a3 = blend(p2, p3, t2, t3, u);
    const Vector3 b1 = blend(a1, a2, t0, t2, u);
    const Vector3 b2 = blend(a2, a3, t1, t3, u);
    return blend(b1, b2, t1, t2, u);
}

} // namespace

Vector3 spline_point(std::span<const Vector3> points, float t) {
    if (points.empty()) {
        log_error("tween", "spline_point: the path has no points; using the origin");
        return Vector3(0);
    }
    if (points.size() == 1 || t <= 0) {
        return points.front();
    }
    if (t >= 1) {
        return points.back();
    }
    std::vector<float> ends(points.size() - 1);
    float total = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        total += glm::distance(points[i], points[i + 1]);
        ends[i] = total;
    }
    if (total <= 0) {
        return points.front();
    }
    const float target = t * total;
    const auto seg = static_cast<std::size_t>(
        std::min<std::ptrdiff_t>(std::upper_bound(ends.begin(), ends.end(), target) - ends.begin(),
                                 static_cast<std::ptrdiff_t>(ends.size()) - 1));
    const float start = seg == 0 ? 0 : ends[seg - 1];
    const float s = (target - start) / (ends[seg] - start);

    // Past the ends the curve continues straight through a mirrored neighbour.
    const Vector3& p1 = points[seg];
    const Vector3& p2 = points[seg + 1];
    const Vector3 p0 = seg == 0 ? 2.0f * p1 - p2 : points[seg - 1];
    const Vector3 p3 = seg + 2 < points.size() ? points[seg + 2] : 2.0f * p2 - p1;
    return catmull_rom(p0, p1, p2, p3, s);
}

} // namespace platform::tween
