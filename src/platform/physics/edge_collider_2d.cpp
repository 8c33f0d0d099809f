/*
 * Treats the collider as a chain of world-space segments, rebuilt from the transform on each
 * query. Bounds and nearest point work on that chain, while ray and sphere casts report no hit
 * whatever their arguments.
 */
#include "platform/physics/detail/geometry.h"
#include "platform/physics/physics.h"

namespace platform {

std::vector<Vector3> detail::world_points(const EdgeCollider2D& edge) {
    std::vector<Vector3> corners;
    for (const Vector2& p : edge.points) {
        corners.push_back(edge.transform().transform_point(edge.center + Vector3(p, 0)));
    }
    // Without points the centre stands in, so callers can use front() without checking.
    if (corners.empty()) {
        corners.push_back(edge.transform().transform_point(edge.center));
    }
    return corners;
}

Bounds EdgeCollider2D::bounds() const {
    const auto corners = detail::world_points(*this);
    Bounds b{corners.front(), corners.front()};
    for (const Vector3& p : corners) {
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

Vector3 EdgeCollider2D::closest_point(const Vector3& point) const {
    const auto corners = detail::world_points(*this);
    // With a single corner the loop is skipped and this is the answer. For corners (0, 0, 0) and
    // (4, 0, 0), the point (1, 3, 0) gives (1, 0, 0).
    Vector3 best = corners.front();
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector3 p = detail::closest_on_segment(corners[i - 1], corners[i], point);
        if (glm::distance(p, point) < glm::distance(best, point)) {
            best = p;
        }
    }
    return best;
}

std::optional<RaycastHit> EdgeCollider2D::ray_cast(const Ray&, float) const {
    return std::nullopt;
}

std::optional<RaycastHit> EdgeCollider2D::sphere_cast(const Ray&, float, float) const {
    return std::nullopt;
}

void EdgeCollider2D::Reflect(TypeBuilder<EdgeCollider2D>& t) {
    t.base<Collider>().field("points", &EdgeCollider2D::points);
}

REGISTER_COMPONENT(EdgeCollider2D);

} // namespace platform
