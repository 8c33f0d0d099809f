// Trigger contacts: which colliders touch at each fixed step, and the events that follow.
#include "platform/physics/detail/broadphase.h"
#include "platform/physics/detail/geometry.h"
#include "platform/physics/physics.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool boxes_touch(const detail::OrientedBox& a, const detail::OrientedBox& b) {
    // Separating axes: the faces of both boxes and the crossings of their edges.
    std::vector<Vector3> axes(a.axes, a.axes + 3);
    axes.insert(axes.end(), b.axes, b.axes + 3);
    for (const Vector3& u : a.axes) {
        for (const Vector3& v : b.axes) {
            if (const Vector3 w = glm::cross(u, v); glm::length(w) > 1e-6f) {
                axes.push_back(glm::normalize(w));
            }
        }
    }
    const auto reach = [](const detail::OrientedBox& box, const Vector3& axis) {
        return std::abs(glm::dot(box.axes[0], axis)) * box.half.x +
               std::abs(glm::dot(box.axes[1], axis)) * box.half.y +
               std::abs(glm::dot(box.axes[2], axis)) * box.half.z;
    };
    const Vector3 between = b.center - a.center;
    return std::none_of(axes.begin(), axes.end(), [&](const Vector3& axis) {
        return std::abs(glm::dot(between, axis)) > reach(a, axis) + reach(b, axis);
    });
}

bool line_touches_box(const std::vector<Vector3>& corners, const detail::OrientedBox& box) {
    if (corners.size() == 1) {
        return glm::all(glm::lessThanEqual(glm::abs(box.to_local(corners[0])), box.half));
    }
    for (std::size_t i = 1; i < corners.size(); ++i) {
        const Vector3 from = box.to_local(corners[i - 1]);
        const Vector3 along = box.to_local(corners[i]) - from;
        const auto crossing = detail::cross_slabs(from, along, box.half);
        if (crossing && crossing->enter <= 1 && crossing->leave >= 0) {
            return true;
        }
    }
    return false;
}

bool touching(const Collider& a, const Collider& b) {
    for (const auto& [one, other] : {std::pair(&a, &b), std::pair(&b, &a)}) {
        if (const auto* sphere = dynamic_cast<const SphereCollider*>(one)) {
            const Vector3 c = sphere->transform().transform_point(sphere->center);
            return glm::distance(c, other->closest_point(c)) <= sphere->world_radius();
        }
    }
    const auto* box_a = dynamic_cast<const BoxCollider*>(&a);
    const auto* box_b = dynamic_cast<const BoxCollider*>(&b);
    if (box_a && box_b) {
        return boxes_touch(detail::world_box(*box_a), detail::world_box(*box_b));
    }
    const auto* edge = dynamic_cast<const EdgeCollider2D*>(box_a ? &b : &a);
    if (box_a || box_b) {
        return line_touches_box(detail::world_points(*edge),
                                detail::world_box(box_a ? *box_a : *box_b));
    }
    return false; // two lines: borders do not meet each other
}

// The object a collider belongs to as a body: its nearest object (itself included) with a
// RigidbodyMarker, or its own object.
Object& body(const Collider& collider) {
    auto* marker = collider.object().get_component_in_parent<RigidbodyMarker>();
    return marker ? marker->object() : collider.object();
}

// How a contact callback is named in the log.
std::string_view trigger_callback_name(void (Behaviour::*callback)(Collider&)) {
    if (callback == &Behaviour::OnTriggerEnter) {
        return "OnTriggerEnter";
    }
    return callback == &Behaviour::OnTriggerExit ? "OnTriggerExit" : "OnTriggerStay";
}

} // namespace

void PhysicsWorld::notify(const Contact& contact, void (Behaviour::*callback)(Collider&)) {
    // Sends `callback` about `touched` to the enabled behaviours of `listener`.
    const auto tell = [callback](Object& listener, const Handle<Collider>& touched) {
        // Handles, because a callback may disable or destroy its neighbours.
        std::vector<Handle<Behaviour>> behaviours;
        behaviours.reserve(listener.components().size());
        for (const auto& component : listener.components()) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                behaviours.emplace_back(b);
            }
        }
        for (const auto& b : behaviours) {
            if (b && b->is_active_and_enabled() && touched) {
                guarded_call(*b, trigger_callback_name(callback),
                             [&] { (b.get()->*callback)(*touched); });
            }
        }
    };
    for (const auto& [self, other] :
         {std::pair(contact.older, contact.younger), std::pair(contact.younger, contact.older)}) {
        if (!self || !other) {
            continue;
        }
        // Each side is heard by its collider's object and then by its body, if that is another
        // object; a handle to the body, because the first may destroy it at once (by opening a
        // scene).
        Object& own = self->object();
        Object& whole = body(*self);
        const Handle<Object> body_listener(&whole == &own ? nullptr : &whole);
        tell(own, other);
        if (Object* listener = body_listener.get()) {
            tell(*listener, other);
        }
    }
}

bool PhysicsWorld::in_contact(const ContactKey& key) const {
    const auto at =
        std::lower_bound(contacts_.begin(), contacts_.end(), key,
                         [](const auto& entry, const ContactKey& k) { return entry.first < k; });
    return at != contacts_.end() && at->first == key;
}

void PhysicsWorld::fixed_step() {
    // Every step takes the bounds again (the queries until the next step use the same grid).
    std::vector<Collider*> colliders;
    refresh(&colliders);
    // Found once a step: looking up the ancestors for every pair would cost more than the
    // overlap tests themselves.
    std::vector<const Object*> bodies;
    bodies.reserve(colliders.size());
    for (const Collider* c : colliders) {
        bodies.push_back(&body(*c));
    }
    Contacts touching_now;
    for (const auto& [i, j] : index_.grid.overlapping_pairs()) {
        // Candidates are oldest first, so i is the older one.
        Collider* a = colliders[i];
        Collider* b = colliders[j];
        if ((!a->isTrigger && !b->isTrigger) || bodies[i] == bodies[j] || !touching(*a, *b)) {
            continue;
        }
        touching_now.push_back({{a->creation_order(), b->creation_order()}, {a, b}});
    }
    std::sort(touching_now.begin(), touching_now.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });

    // Events in the order of the contacts' keys: enter or stay, then the exits.
    std::vector<std::pair<Contact, void (Behaviour::*)(Collider&)>> events;
    for (const auto& [key, contact] : touching_now) {
        events.emplace_back(contact, in_contact(key) ? &Behaviour::OnTriggerStay
                                                     : &Behaviour::OnTriggerEnter);
    }
    const Contacts previous = std::exchange(contacts_, std::move(touching_now));
    for (const auto& [key, contact] : previous) {
        if (!in_contact(key)) {
            events.emplace_back(contact, &Behaviour::OnTriggerExit);
        }
    }
    for (const auto& [contact, callback] : events) {
        const bool current =
            contact.older && contact.younger &&
            in_contact({contact.older->creation_order(), contact.younger->creation_order()});
        // A contact that a callback ended (by disabling a collider) has already sent its exit.
        if (current || callback == &Behaviour::OnTriggerExit) {
            notify(contact, callback);
        }
    }
}

void PhysicsWorld::remove(Collider& collider) {
    std::erase_if(colliders_, [&](const Handle<Collider>& h) { return !h || h == &collider; });
    index_.current = false;
    std::vector<Contact> left;
    std::erase_if(contacts_, [&](const auto& entry) {
        const Contact& c = entry.second;
        if (c.older == &collider || c.younger == &collider) {
            left.push_back(c);
            return true;
        }
        return false;
    });
    for (const Contact& contact : left) {
        notify(contact, &Behaviour::OnTriggerExit);
    }
}

} // namespace platform
