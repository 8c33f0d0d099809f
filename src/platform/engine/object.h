// Scene objects, their transforms and their components.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

class World;
class Object;
class Transform;
struct TypeInfo;
struct RoutineHandle;
class Routine;
class Collider;
template <class C> class TypeBuilder;
namespace detail {
struct TreeAccess;
} // namespace detail

// Anything attached to an object. Fields of registered components are read from scene files.
class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    // The object this component belongs to.
    Object& object() const { return *object_; }
    // The object's transform.
    Transform& transform() const;
    // The world the object lives in.
    World& world() const;
    // The registered type name ("Draggable"), or "" for an unregistered type.
    std::string_view type_name() const;
    // The registration of this component's type, or null.
    const TypeInfo* type() const { return type_; }
    // Whether it goes at the end of this frame: it, its object or an ancestor was destroyed.
    bool destroy_pending() const;

protected:
    Component() = default;
    // Copies are made by instantiation: they copy fields only, never the owner.
    Component(const Component&) : std::enable_shared_from_this<Component>() {}
    Component& operator=(const Component&) = delete;

private:
    friend class Object;
    friend class World;
    friend struct detail::TreeAccess;
    Object* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool destroy_pending_ = false;
};

// A component with lifecycle callbacks, an enabled flag, routines and timed invocations.
class Behaviour : public Component {
public:
    // Whether the behaviour itself is enabled (its object may still be inactive).
    bool enabled() const { return enabled_; }
    // Enables or disables; calls OnEnable / OnDisable when the object is active.
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool is_active_and_enabled() const;

    // Lifecycle, called by the engine (see the engine's frame order).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics contacts (trigger overlaps) of this object's colliders or its children's.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // The pointer went down on this object's collider (nearest hit, not over the UI).
    virtual void OnMouseDown() {}
    // The pointer is over this object's collider this frame.
    virtual void OnMouseOver() {}

    // Starts a routine hosted by this behaviour; its first step runs before this returns.
    RoutineHandle start_routine(Routine routine);
    // Stops one routine of this behaviour.
    void stop_routine(RoutineHandle handle);
    // Stops every routine of this behaviour.
    void stop_all_routines();
    // Calls the registered method `method` (no arguments) after `delay` seconds of game time.
    void invoke(std::string_view method, float delay);
    // Calls `method` after `delay`, then every `rate` seconds until cancelled.
    void invoke_repeating(std::string_view method, float delay, float rate);
    // Cancels pending invocations of `method` on this behaviour.
    void cancel_invoke(std::string_view method);
    // Cancels every pending invocation on this behaviour.
    void cancel_invoke();
    // Whether an invocation of `method` is pending.
    bool is_invoking(std::string_view method) const;

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

private:
    friend class World;
    friend class Object;
    bool enabled_ = true;
    bool awakened_ = false;
    bool enable_called_ = false;
    bool started_ = false;
    // Destroyed inside its own creation callback: it never enables or starts.
    bool doomed_at_birth_ = false;
    std::uint64_t created_frame_ = 0;
};

namespace detail {
// Logs the exception being handled, naming the object's path, the component and the callback,
// then switches the component off.
void callback_threw(Behaviour& behaviour, std::string_view callback) noexcept;
} // namespace detail

// Runs one engine callback of `behaviour`. What it throws is caught here: one faulty component
// is logged and switched off, and the rest of the game keeps running.
template <class Call>
void guarded_call(Behaviour& behaviour, std::string_view callback, Call&& call) {
    try {
        std::forward<Call>(call)();
    } catch (...) {
        detail::callback_threw(behaviour, callback);
    }
}

// The names from the root down to `object`, separated by '/'.
std::string object_path(const Object& object);

// Position, rotation and scale relative to the parent; the world pose is derived.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    static void Reflect(TypeBuilder<Transform>&);

    Vector3 local_position() const { return local_position_; }
    void set_local_position(const Vector3& p);
    Quaternion local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quaternion& q);
    // Local Euler angles in degrees, each 0..360.
    Vector3 local_euler_angles() const { return quaternion_to_euler(local_rotation_); }
    void set_local_euler_angles(const Vector3& degrees);
    Vector3 local_scale() const { return local_scale_; }
    void set_local_scale(const Vector3& s);

    // World position.
    Vector3 position() const;
    void set_position(const Vector3& p);
    // World rotation.
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    // World Euler angles in degrees, each 0..360.
    Vector3 euler_angles() const { return quaternion_to_euler(rotation()); }
    void set_euler_angles(const Vector3& degrees) { set_rotation(euler_to_quaternion(degrees)); }
    // World scale, ignoring skew.
    Vector3 lossy_scale() const;

    // Local space to world space.
    Matrix4 local_to_world() const;
    Vector3 transform_point(const Vector3& local) const;
    Vector3 inverse_transform_point(const Vector3& world) const;

    // The parent's transform, or null for a root.
    Transform* parent() const;
    // Moves under `parent` (null: to the root), keeping the world pose when asked.
    void set_parent(Transform* parent, bool keep_world_pose = true);
    std::size_t child_count() const;
    Transform& child(std::size_t index) const;
    // A descendant by name, or a path of names separated by '/'; null if none.
    Transform* find(std::string_view path) const;

    // Counts every change to any transform in the process (each setter, each new parent). While
    // it stays the same, no world pose has changed: caches of where things are can be kept.
    static std::uint64_t pose_changes();

private:
    Vector3 local_position_{0, 0, 0};
    Quaternion local_rotation_{1, 0, 0, 0};
    Vector3 local_scale_{1, 1, 1};
};

namespace detail {
// Whether `c` is a T, and `c` as a T. Component lookups run every frame, and a dynamic_cast
// that fails compares type names character by character, so the answer is kept per registered
// type after the first look.
template <class T> bool component_is(const Component& c) {
    const TypeInfo* type = c.type();
    if (!type) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }
    static std::unordered_map<const TypeInfo*, bool> known;
    auto [it, fresh] = known.try_emplace(type, false);
    if (fresh) {
        it->second = dynamic_cast<const T*>(&c) != nullptr;
    }
    return it->second;
}
template <class T> T* component_as(Component* c) {
    if (!component_is<T>(*c)) {
        return nullptr;
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        return static_cast<T*>(c);
    } else {
        return dynamic_cast<T*>(c);
    }
}
} // namespace detail

// A named node of a scene: active flag, layer, transform and an ordered list of components.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object(World& world, std::string name);
    Object(const Object&) = delete;
    ~Object();

    std::string name;
    // A physics layer name ("Draggable"); "Default" otherwise.
    std::string layer = "Default";

    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }

    // The object's own active flag.
    bool active_self() const { return active_; }
    // Active and every ancestor active.
    bool active_in_hierarchy() const;
    // Activates or deactivates, running enable/disable callbacks through the subtree.
    void set_active(bool active);

    Object* parent() const { return parent_; }
    const std::vector<std::shared_ptr<Object>>& children() const { return children_; }
    // The root of this object's tree.
    Object& root();

    // Adds a component of type T (a registered type gets its type information).
    template <class T> T* add_component() {
        auto component = std::make_shared<T>();
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    // Adds an already built component; runs its creation callbacks when the object is active.
    Component* attach(std::shared_ptr<Component> component);
    // The first component of type T, or null.
    template <class T> T* get_component() const {
        for (const auto& c : components_) {
            if (auto* t = detail::component_as<T>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // Every component of type T on this object.
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = detail::component_as<T>(c.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
    // The first T on this object or its descendants (depth first), or null.
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy()) {
            return nullptr;
        }
        if (auto* t = get_component<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (auto* t = child->get_component_in_children<T>(include_inactive)) {
                return t;
            }
        }
        return nullptr;
    }
    // Every T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> found;
        collect_in_children<T>(found, include_inactive);
        return found;
    }
    // The first T on this object or its ancestors, or null.
    template <class T> T* get_component_in_parent() const {
        for (const Object* o = this; o; o = o->parent_) {
            if (auto* t = o->get_component<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    // The first component whose registered type (or a registered base) is named `type`.
    Component* get_component(std::string_view type) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Calls registered method `method` on every component that has it; false if none did.
    bool send_message(std::string_view method) const;
    // Whether the object belongs to the world (templates and trees being read do not).
    bool live() const;
    // Whether destruction is pending (it happens at the end of the frame).
    bool destroy_pending() const { return destroy_pending_; }

private:
    friend class World;
    friend class Transform;
    friend struct detail::TreeAccess;
    template <class T>
    void collect_in_children(std::vector<T*>& found, bool include_inactive) const {
        if (include_inactive || active_in_hierarchy()) {
            collect_below<T>(found, include_inactive);
        }
    }
    // collect_in_children once this object is known to count: below an active object, a child
    // is active in the hierarchy when it is active itself, so no walk up the tree per object.
    template <class T> void collect_below(std::vector<T*>& found, bool include_inactive) const {
        for (const auto& c : components_) {
            if (auto* t = detail::component_as<T>(c.get())) {
                found.push_back(t);
            }
        }
        for (const auto& child : children_) {
            if (include_inactive || child->active_) {
                child->collect_below<T>(found, include_inactive);
            }
        }
    }

    World* world_;
    Object* parent_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::shared_ptr<Object>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool active_ = true;
    bool destroy_pending_ = false;
    bool kept_across_loads_ = false;
    // Set on roots that belong to the world (not templates or trees still being read).
    bool in_world_ = false;
};

} // namespace platform
