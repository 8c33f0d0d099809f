/*
 * Keeps colliders in the physics world while they are enabled, and sweeps a sphere against a shape
 * using just its bounds and closest_point. The sweep narrows the ray to the stretch over the grown
 * bounds, looks there for a touching position, then bisects back to the first contact. A shape
 * that is not convex needs its own sphere_cast.
 */
#include "platform/physics/detail/geometry.h"
#include "platform/physics/physics.h"

#include <typeindex>

namespace platform {

namespace {
std::uint64_t next_creation_order = 0;
} // namespace

detail::CreationOrder::CreationOrder() : value(next_creation_order++) {}

void Collider::OnEnable() {
    world().system<PhysicsWorld>().add(*this);
}

void Collider::OnDisable() {
    world().system<PhysicsWorld>().remove(*this);
}

std::optional<RaycastHit> Collider::sphere_cast(const Ray& ray, float radius,
                                                float max_distance) const {
    const Bounds box = bounds();
    // Growing the box by the radius lets the sphere be treated as a point: its centre can touch
    // the shape only between enter and leave.
    const auto crossing = detail::cross_slabs(ray.origin - box.center(), ray.direction,
                                              box.size() * 0.5f + Vector3(radius));
    if (!crossing || crossing->leave < 0 || crossing->enter > max_distance) {
        return std::nullopt;
    }
    // How far the moving sphere is from the shape; for a convex shape this is convex along the
    // ray, so one search finds the nearest approach and a bisection before it the first touch.
    const auto gap = [&](float t) {
        const Vector3 p = ray.point_at(t);
        return glm::length(p - closest_point(p)) - radius;
    };
    // A sphere already touching at the ray's origin counts as no hit.
    if (gap(0) <= 0) {
        return std::nullopt;
    }
    const float start = std::max(0.0f, crossing->enter);
    float touching = -1;
    if (gap(start) <= 0) {
        touching = start;
    } else {
        // Golden-section search, which reuses one probe per step. With a = 0 and b = 10 the probes
        // are 3.82 and 6.18; if the gap is smaller at 3.82, b becomes 6.18, d 3.82 and c 2.36. Any
        // touching probe ends it.
        constexpr float golden = 0.618034f;
        float a = start;
        float b = std::min(crossing->leave, max_distance);
        float c = b - golden * (b - a);
        float d = a + golden * (b - a);
        float gap_c = gap(c);
        float gap_d = gap(d);
        for (int i = 0; i < 64 && gap_c > 0 && gap_d > 0; ++i) {
            if (gap_c < gap_d) {
                b = d;
                d = c;
                gap_d = gap_c;
                c = b - golden * (b - a);
                gap_c = gap(c);
            } else {
                a = c;
                c = d;
                gap_c = gap_d;
                d = a + golden * (b - a);
                gap_d = gap(d);
            }
        }
        if (gap_c > 0 && gap_d > 0) {
            return std::nullopt;
        }
        touching = gap_c <= 0 ? c : d;
        float apart = start;
        for (int i = 0; i < 48; ++i) {
            // The gap stays above zero at apart and at or below zero at touching, so halving
            // closes in on the first contact.
            const float middle = (apart + touching) * 0.5f;
            (gap(middle) <= 0 ? touching : apart) = middle;
        }
    }
    const Vector3 centre = ray.point_at(touching);
    RaycastHit hit;
    hit.point = closest_point(centre);
    const Vector3 away = centre - hit.point;
    // With the centre on the surface there is no direction away from it, so the normal faces back
    // along the ray.
    hit.normal = glm::length(away) > 1e-6f ? glm::normalize(away) : -ray.direction;
    hit.distance = touching;
    hit.collider = Handle<Collider>(const_cast<Collider*>(this));
    return hit;
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.field("center", &Collider::center).field("isTrigger", &Collider::isTrigger);
}

// Collider is abstract: references and lookups may name it, but no scene can create a bare one.
REGISTER_COMPONENT(Collider);

void RigidbodyMarker::Reflect(TypeBuilder<RigidbodyMarker>&) {}

REGISTER_COMPONENT_AS(RigidbodyMarker, "Rigidbody");

} // namespace platform
