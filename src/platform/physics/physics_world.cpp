#include "platform/physics/physics.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// The same ray with a unit direction, so that distances are world units.
Ray unit_ray(const Ray& ray) {
    assert(glm::length(ray.direction) > 0 && "a query ray needs a direction; pass a non-zero one");
    return {ray.origin, glm::normalize(ray.direction)};
}

// Every hit of `cast` on `colliders` (oldest first), nearest first; the stable sort leaves
// equally near hits oldest first.
template <class Cast>
std::vector<RaycastHit> sorted_hits(const std::vector<Collider*>& colliders, Cast cast) {
    std::vector<RaycastHit> hits;
    for (Collider* c : colliders) {
        if (auto hit = cast(*c)) {
            hits.push_back(*hit);
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> first(const std::vector<RaycastHit>& hits) {
    return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
}

} // namespace

void PhysicsWorld::add(Collider& collider) {
    const auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &collider,
                                     [](const Collider* c, const Handle<Collider>& h) {
                                         return h && c->creation_order() < h->creation_order();
                                     });
    colliders_.insert(at, Handle<Collider>(&collider));
}

std::vector<Collider*> PhysicsWorld::candidates(LayerMask mask, Triggers triggers) const {
    std::vector<Collider*> found;
    for (const auto& handle : colliders_) {
        Collider* c = handle.get();
        if (c && (triggers == Triggers::Hit || !c->isTrigger) && mask.contains(c->object().layer)) {
            found.push_back(c);
        }
    }
    return found;
}

std::vector<RaycastHit> PhysicsWorld::ray_cast_all(const Ray& ray, float max_distance,
                                                   LayerMask mask, Triggers triggers) const {
    const Ray unit = unit_ray(ray);
    return sorted_hits(candidates(mask, triggers),
                       [&](const Collider& c) { return c.ray_cast(unit, max_distance); });
}

std::optional<RaycastHit> PhysicsWorld::ray_cast(const Ray& ray, float max_distance, LayerMask mask,
                                                 Triggers triggers) const {
    return first(ray_cast_all(ray, max_distance, mask, triggers));
}

std::optional<RaycastHit> PhysicsWorld::sphere_cast(const Ray& ray, float radius,
                                                    float max_distance, LayerMask mask,
                                                    Triggers triggers) const {
    const Ray unit = unit_ray(ray);
    return first(sorted_hits(candidates(mask, triggers), [&](const Collider& c) {
        return c.sphere_cast(unit, radius, max_distance);
    }));
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vector3& center, float radius,
                                                    LayerMask mask, Triggers triggers) const {
    std::vector<Collider*> found;
    for (Collider* c : candidates(mask, triggers)) {
        if (glm::distance(center, c->closest_point(center)) <= radius) {
            found.push_back(c);
        }
    }
    return found;
}

} // namespace platform
