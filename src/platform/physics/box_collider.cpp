/*
 * Places a box collider in the world and answers bounds, nearest-point and ray queries from that
 * placement. Each query calls world_box afresh, so a moved or rescaled object needs no update
 * here. Points are taken into the box's own axes, solved there and brought back.
 */
#include "platform/physics/detail/geometry.h"
#include "platform/physics/physics.h"

#include <cmath>

namespace platform {

detail::OrientedBox detail::world_box(const BoxCollider& box) {
    // The columns of the object's matrix carry its rotation and its scale along each local axis.
    const Matrix4 m = box.transform().local_to_world();
    OrientedBox b;
    b.center = Vector3(m * Vector4(box.center, 1));
    for (int i = 0; i < 3; ++i) {
        const Vector3 column(m[i]);
        const float scale = glm::length(column);
        Vector3 unit(0);
        unit[i] = 1;
        // A zero scale leaves no direction to normalise; the plain unit axis avoids dividing by
        // zero, and the half extent becomes 0.
        b.axes[i] = scale > 0 ? column / scale : unit;
        b.half[i] = std::abs(box.size[i]) * scale * 0.5f;
    }
    return b;
}

Bounds BoxCollider::bounds() const {
    const detail::OrientedBox b = detail::world_box(*this);
    // Half extents of 1 turned 45 degrees about z reach 0.707 + 0.707 = 1.414 along x and y.
    const Vector3 reach = glm::abs(b.axes[0]) * b.half.x + glm::abs(b.axes[1]) * b.half.y +
                          glm::abs(b.axes[2]) * b.half.z;
    return {b.center - reach, b.center + reach};
}

Vector3 BoxCollider::closest_point(const Vector3& point) const {
    const detail::OrientedBox b = detail::world_box(*this);
    return b.to_world(glm::clamp(b.to_local(point), -b.half, b.half));
}

std::optional<RaycastHit> BoxCollider::ray_cast(const Ray& ray, float max_distance) const {
    const detail::OrientedBox b = detail::world_box(*this);
    // Rotated but not rescaled, so the crossing's parameter also holds on the world ray.
    const Vector3 direction(glm::dot(ray.direction, b.axes[0]), glm::dot(ray.direction, b.axes[1]),
                            glm::dot(ray.direction, b.axes[2]));
    const auto crossing = detail::cross_slabs(b.to_local(ray.origin), direction, b.half);
    // A ray that starts inside the box has a negative enter and gets no hit.
    if (!crossing || crossing->enter < 0 || crossing->enter > max_distance) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = Handle<Collider>(const_cast<BoxCollider*>(this));
    hit.distance = crossing->enter;
    hit.point = ray.point_at(crossing->enter);
    hit.normal = b.axes[crossing->axis] * crossing->side;
    return hit;
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.base<Collider>().field("size", &BoxCollider::size);
}

REGISTER_COMPONENT(BoxCollider);

} // namespace platform
