// Physics queries: colliders on objects, layer masks, and ray, sphere and overlap queries
// against every collider that currently takes part.
//
// A collider takes part while it is enabled and its object is active in the hierarchy (it joins
// the world's registry in OnEnable and leaves it in OnDisable). Triggers are hit by queries too,
// unless a query passes Triggers::Ignore. A shape that already contains the start of a ray or
// sphere cast is not hit by it: casts report surfaces they enter.
//
// Queries look only at the colliders in the grid cells they cross. The grid is built from every
// collider's bounds again when a transform has changed, a collider has joined or left, or a new
// frame has begun; a shape's own fields (center, size, radius, points) set during a frame are
// seen from the next frame, or from the next move of any object.
//
//     auto& physics = world.system<PhysicsWorld>();
//     if (auto hit = physics.ray_cast(ray, 100, LayerMask::of({"DropToppings"}))) {
//         hit->collider->object() ...
//     }
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "platform/physics/bounds.h"
#include "platform/physics/detail/broadphase.h"
#include "platform/render/scene/camera.h"

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// ---- Layers ----

// The bit of a layer name in every mask: "Default" is 0, other names take the next free bit on
// first use. Past 32 names a new name gets -1 (logged once per name) and only all() holds it.
int layer_index(std::string_view name);

// A set of layers, as bits over the process-wide table of layer names.
class LayerMask {
public:
    // No layer.
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : bits_(bits) {}
    // The layers named.
    static LayerMask of(std::initializer_list<std::string_view> names);
    // Every layer, including names past the table's 32.
    static constexpr LayerMask all() { return LayerMask(~std::uint32_t{0}); }

    // Whether objects on layer `layer` are in the set.
    bool contains(std::string_view layer) const;
    std::uint32_t bits() const { return bits_; }
    LayerMask operator|(LayerMask other) const { return LayerMask(bits_ | other.bits_); }
    bool operator==(const LayerMask&) const = default;

private:
    std::uint32_t bits_ = 0;
};

// ---- Shapes ----

class Collider;

// Where a query met a collider.
struct RaycastHit {
    Handle<Collider> collider;
    // The point on the collider's surface, in world space.
    Vector3 point{0, 0, 0};
    // The surface normal there, pointing out of the collider.
    Vector3 normal{0, 0, 0};
    // How far along the ray the hit lies (for a sphere cast: how far the sphere's centre moved).
    float distance = 0;
};

namespace detail {
// A number taken from a process-wide counter by every new collider, copies included, so that
// ties between equally near hits always go to the older collider.
struct CreationOrder {
    CreationOrder();
    CreationOrder(const CreationOrder&) : CreationOrder() {}
    CreationOrder& operator=(const CreationOrder&) = delete;
    std::uint64_t value;
};
} // namespace detail

// The base of every collider (registered "Collider", so scene references may name it).
class Collider : public Behaviour {
public:
    // The shape's centre in the object's local space.
    Vector3 center{0, 0, 0};
    // A trigger reports overlaps instead of blocking (contacts are sent per fixed step).
    bool isTrigger = false;

    // The world-space box around the shape.
    virtual Bounds bounds() const = 0;
    // The point of the shape nearest to `point` (the point itself when it lies inside).
    virtual Vector3 closest_point(const Vector3& point) const = 0;
    // Where `ray` enters the shape within `max_distance`, if it does.
    virtual std::optional<RaycastHit> ray_cast(const Ray& ray, float max_distance) const = 0;
    // Where a sphere of `radius` moving along `ray` first touches the shape within `max_distance`.
    virtual std::optional<RaycastHit> sphere_cast(const Ray& ray, float radius,
                                                  float max_distance) const;

    // Older colliders have smaller numbers.
    std::uint64_t creation_order() const { return order_.value; }

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(TypeBuilder<Collider>& t);

private:
    detail::CreationOrder order_;
};

// A box of `size` around `center`, turned and scaled with the object (an oriented box).
class BoxCollider : public Collider {
public:
    // Edge lengths in local space.
    Vector3 size{1, 1, 1};

    Bounds bounds() const override;
    Vector3 closest_point(const Vector3& point) const override;
    std::optional<RaycastHit> ray_cast(const Ray& ray, float max_distance) const override;
    static void Reflect(TypeBuilder<BoxCollider>& t);
};

// A ball around `center`; the radius grows with the largest absolute component of the world scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    // The radius in world units.
    float world_radius() const;
    Bounds bounds() const override;
    Vector3 closest_point(const Vector3& point) const override;
    std::optional<RaycastHit> ray_cast(const Ray& ray, float max_distance) const override;
    static void Reflect(TypeBuilder<SphereCollider>& t);
};

// A polyline in the object's local x/y plane (offset by `center`), for layout borders. It is not
// solid: ray and sphere casts pass through it; overlap_sphere and closest_point see its line.
// Without points it is the single point at `center`.
class EdgeCollider2D : public Collider {
public:
    // Corners of the line in local space, in order.
    std::vector<Vector2> points{{-1, 0}, {1, 0}};

    Bounds bounds() const override;
    Vector3 closest_point(const Vector3& point) const override;
    std::optional<RaycastHit> ray_cast(const Ray& ray, float max_distance) const override;
    std::optional<RaycastHit> sphere_cast(const Ray& ray, float radius,
                                          float max_distance) const override;
    static void Reflect(TypeBuilder<EdgeCollider2D>& t);
};

// Makes an object and its descendants one body (registered "Rigidbody"): it hears the trigger
// contacts of every collider below it, and those colliders do not touch each other.
class RigidbodyMarker : public Component {
public:
    static void Reflect(TypeBuilder<RigidbodyMarker>& t);
};

// ---- Queries ----

// Whether a query meets trigger colliders.
enum class Triggers { Hit, Ignore };

// The world's physics (world.system<PhysicsWorld>()): the registry of colliders taking part,
// the queries against them, and the fixed steps.
class PhysicsWorld : public FrameHooks {
public:
    static constexpr float infinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(World& world) : world_(world) {}

    // The nearest collider `ray` enters within `max_distance`; equally near hits go to the
    // older collider.
    std::optional<RaycastHit> ray_cast(const Ray& ray, float max_distance = infinity,
                                       LayerMask mask = LayerMask::all(),
                                       Triggers triggers = Triggers::Hit) const;
    // Every collider `ray` enters within `max_distance`, nearest first.
    std::vector<RaycastHit> ray_cast_all(const Ray& ray, float max_distance = infinity,
                                         LayerMask mask = LayerMask::all(),
                                         Triggers triggers = Triggers::Hit) const;
    // The first collider a sphere of `radius` touches moving along `ray` within `max_distance`.
    std::optional<RaycastHit> sphere_cast(const Ray& ray, float radius,
                                          float max_distance = infinity,
                                          LayerMask mask = LayerMask::all(),
                                          Triggers triggers = Triggers::Hit) const;
    // Colliders touching or inside the sphere, oldest first (valid for this frame only).
    std::vector<Collider*> overlap_sphere(const Vector3& center, float radius,
                                          LayerMask mask = LayerMask::all(),
                                          Triggers triggers = Triggers::Hit) const;

    // Frame step 3: finds the pairs of touching colliders of which at least one is a trigger
    // and sends OnTriggerEnter / Stay / Exit(other collider) to the enabled behaviours of each
    // collider's object and of its body (the nearest object above it, itself included, with a
    // RigidbodyMarker). Colliders of one body (or of one object) never touch each other.
    void fixed_step() override;

    // Used by colliders as they take part or stop. A collider that stops leaves its contacts at
    // once: exit is sent to whichever sides are still active.
    void add(Collider& collider);
    void remove(Collider& collider);

private:
    // Two touching colliders, the older first.
    struct Contact {
        Handle<Collider> older, younger;
    };
    using ContactKey = std::pair<std::uint64_t, std::uint64_t>;
    // Sorted by key.
    using Contacts = std::vector<std::pair<ContactKey, Contact>>;

    // Sends `callback` to both sides of a contact.
    static void notify(const Contact& contact, void (Behaviour::*callback)(Collider&));
    // The colliders taking part and a grid of their bounds, for the steps and the queries.
    struct Index {
        // Oldest first, as the grid's boxes.
        std::vector<Handle<Collider>> colliders;
        detail::BoxGrid grid;
        // False once a collider joined or left; then the counts of moves and frames when the
        // bounds were taken.
        bool current = false;
        std::uint64_t poses = 0;
        std::uint64_t frame = 0;
    };

    // The index, with every collider's bounds taken again when anything may have moved since.
    const Index& index() const;
    // Takes every collider's bounds and rebuilds the grid if any of them changed; lists the
    // colliders in the grid's order into `taking_part` when given.
    void refresh(std::vector<Collider*>* taking_part = nullptr) const;
    // Of the index's colliders at `indices` (ascending), those a query with `mask` and
    // `triggers` may meet, oldest first.
    std::vector<Collider*> candidates(const std::vector<std::uint32_t>& indices, LayerMask mask,
                                      Triggers triggers) const;
    bool in_contact(const ContactKey& key) const;

    World& world_;
    // Oldest first.
    std::vector<Handle<Collider>> colliders_;
    // Rebuilt by queries, which do not change what the world holds.
    mutable Index index_;
    Contacts contacts_;
};

} // namespace platform
