/*
 * Models a ball whose world centre and radius are worked out from the transform on each call, so
 * nothing is cached between moves. ray_cast() needs a unit direction, which PhysicsWorld provides.
 */
#include "platform/physics/physics.h"

#include <cmath>

namespace platform {

float SphereCollider::world_radius() const {
    // Absolute values keep mirrored objects' radii positive: radius 0.5 at scale (-3, 1, 2) gives
    // 1.5.
    const Vector3 scale = glm::abs(transform().lossy_scale());
    return std::abs(radius) * std::max({scale.x, scale.y, scale.z});
}

Bounds SphereCollider::bounds() const {
    const Vector3 c = transform().transform_point(center);
    const Vector3 r(world_radius());
    return {c - r, c + r};
}

Vector3 SphereCollider::closest_point(const Vector3& point) const {
    const Vector3 c = transform().transform_point(center);
    const Vector3 away = point - c;
    const float distance = glm::length(away);
    const float r = world_radius();
    return distance <= r ? point : c + away * (r / distance);
}

std::optional<RaycastHit> SphereCollider::ray_cast(const Ray& ray, float max_distance) const {
    const Vector3 c = transform().transform_point(center);
    const float r = world_radius();
    const Vector3 from_center = ray.origin - c;
    const float along = glm::dot(from_center, ray.direction);
    const float outside = glm::dot(from_center, from_center) - r * r;
    const float discriminant = along * along - outside;
    // A start in or on the ball is no hit. From (0, 0, -5) along +z with radius 1 at the origin,
    // along is -5, outside 24 and discriminant 1, so distance is 4.
    if (outside <= 0 || discriminant < 0) {
        return std::nullopt;
    }
    const float distance = -along - std::sqrt(discriminant);
    if (distance < 0 || distance > max_distance) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.collider = Handle<Collider>(const_cast<SphereCollider*>(this));
    hit.distance = distance;
    hit.point = ray.point_at(distance);
    // With a zero radius the hit point is the centre and gives no direction, so the normal faces
    // back along the ray.
    hit.normal = r > 0 ? (hit.point - c) / r : -ray.direction;
    return hit;
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.base<Collider>().field("radius", &SphereCollider::radius);
}

REGISTER_COMPONENT(SphereCollider);

} // namespace platform
