/*
 * Answers ray, sphere and overlap queries from a registry of colliders kept sorted by age. Each
 * query calls index(), which lets refresh() update the grid when something may have moved, then
 * asks the grid for nearby indices, filters them in candidates() and runs the exact shape test on
 * what remains. Registry, index and candidates share one oldest-first order, so ties between equal
 * distances need no comparison of ages. add() only marks the index stale; the next query or fixed
 * step does the work.
 */
#include "platform/physics/physics.h"

#include <algorithm>
#include <cassert>

namespace platform {

namespace {

// The same ray with a unit direction, so that distances are world units.
Ray unit_ray(const Ray& ray) {
    // Normalizing a zero vector divides by zero, so a direction is a precondition of every cast.
    // Direction (0, 0, 5) becomes (0, 0, 1), and a max_distance of 10 then means 10 world units,
    // not 50.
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

// Takes the front as the nearest hit, so the list must already be sorted.
std::optional<RaycastHit> first(const std::vector<RaycastHit>& hits) {
    return hits.empty() ? std::nullopt : std::optional<RaycastHit>(hits.front());
}

} // namespace

void PhysicsWorld::add(Collider& collider) {
    // A collider that is enabled again returns to its place by age, not to the end: with orders 3,
    // 7 and 9 registered, 5 goes in before 7.
    const auto at = std::upper_bound(colliders_.begin(), colliders_.end(), &collider,
                                     [](const Collider* c, const Handle<Collider>& h) {
                                         return h && c->creation_order() < h->creation_order();
                                     });
    colliders_.insert(at, Handle<Collider>(&collider));
    index_.current = false;
}

// Box i of the grid, index_.colliders[i] and (*taking_part)[i] are the same collider afterwards;
// fixed_step() relies on this to turn the grid's pairs into colliders.
void PhysicsWorld::refresh(std::vector<Collider*>* taking_part) const {
    // Colliders that joined or left since make a new list and a new grid.
    bool rebuild = !index_.current;
    if (rebuild) {
        index_.colliders.clear();
        for (const auto& handle : colliders_) {
            if (handle) {
                index_.colliders.push_back(handle);
            }
        }
    }
    std::vector<Bounds> bounds;
    bounds.reserve(index_.colliders.size());
    // Cleared because the retry below may pass in a list that is already partly filled.
    if (taking_part) {
        taking_part->clear();
        taking_part->reserve(index_.colliders.size());
    }
    for (const auto& handle : index_.colliders) {
        Collider* c = handle.get();
        if (!c) {
            // Gone without leaving the registry (its world is going): list them again.
            index_.current = false;
            // The second call sees current as false and copies only live handles, so it gets past
            // this point.
            refresh(taking_part);
            return;
        }
        bounds.push_back(c->bounds());
        if (taking_part) {
            taking_part->push_back(c);
        }
    }
    // Boxes that moved within their cells are only updated; others need a new grid.
    for (std::uint32_t i = 0; i < bounds.size() && !rebuild; ++i) {
        // Old and new boxes match by index only while the list is unchanged, which is why a
        // rebuild skips this loop.
        const Bounds& was = index_.grid.boxes()[i];
        if (bounds[i].min != was.min || bounds[i].max != was.max) {
            rebuild = !index_.grid.move(i, bounds[i]);
        }
    }
    if (rebuild) {
        index_.grid = detail::BoxGrid(std::move(bounds));
    }
    index_.current = true;
    index_.poses = Transform::pose_changes();
    index_.frame = world_.frame();
}

const PhysicsWorld::Index& PhysicsWorld::index() const {
    // Shapes' own fields (a radius, a size) may have been set since the last frame; within a
    // frame only a move tells.
    if (!index_.current || index_.poses != Transform::pose_changes() ||
        index_.frame != world_.frame()) {
        refresh();
    }
    return index_;
}

// Does not refresh the index itself, so the indices must come from the grid of the latest index()
// call.
std::vector<Collider*> PhysicsWorld::candidates(const std::vector<std::uint32_t>& indices,
                                                LayerMask mask, Triggers triggers) const {
    std::vector<Collider*> found;
    for (std::uint32_t i : indices) {
        Collider* c = index_.colliders[i].get();
        if (c && (triggers == Triggers::Hit || !c->isTrigger) && mask.contains(c->object().layer)) {
            found.push_back(c);
        }
    }
    return found;
}

std::vector<RaycastHit> PhysicsWorld::ray_cast_all(const Ray& ray, float max_distance,
                                                   LayerMask mask, Triggers triggers) const {
    const Ray unit = unit_ray(ray);
    const auto near = index().grid.near_segment(unit.origin, unit.direction, max_distance, 0);
    return sorted_hits(candidates(near, mask, triggers),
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
    // Widened by the radius: with radius 2, a collider 1.5 beside the centre's path must still be
    // gathered.
    const auto near = index().grid.near_segment(unit.origin, unit.direction, max_distance, radius);
    return first(sorted_hits(candidates(near, mask, triggers), [&](const Collider& c) {
        return c.sphere_cast(unit, radius, max_distance);
    }));
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const Vector3& center, float radius,
                                                    LayerMask mask, Triggers triggers) const {
    const auto near = index().grid.near({center - Vector3(radius), center + Vector3(radius)});
    std::vector<Collider*> found;
    for (Collider* c : candidates(near, mask, triggers)) {
        // The grid was asked for a box, which reaches further than the sphere: for radius 1, a
        // point at offset (0.9, 0.9, 0.9) lies in the box but about 1.56 away, and is dropped
        // here.
        if (glm::distance(center, c->closest_point(center)) <= radius) {
            found.push_back(c);
        }
    }
    return found;
}

} // namespace platform
