/*
 * Keeps the object tree, derives world poses from it and tells the World when something in it
 * changes. Poses are stored relative to the parent, and each world value is worked out by walking
 * up the parents on request. Changes to links and active flags are stored first; the World is then
 * told, for live objects only, so that callbacks see the new state. Routines and timed invocations
 * are passed straight on to the World.
 */
#include "platform/engine/object.h"

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cassert>

namespace platform {

// ---- Component ----

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

bool Component::destroy_pending() const {
    if (destroy_pending_) {
        return true;
    }
    for (const Object* o = object_; o; o = o->parent()) {
        if (o->destroy_pending()) {
            return true;
        }
    }
    return false;
}

std::string_view Component::type_name() const {
    return type_ ? std::string_view(type_->name) : std::string_view();
}

// ---- Behaviour ----

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    // Stored before the World is told, so a callback that sets the same value again returns early.
    // Outside the world only the flag changes.
    enabled_ = enabled;
    if (object().live()) {
        world().behaviour_enabled_changed(*this);
    }
}

bool Behaviour::is_active_and_enabled() const {
    return enabled_ && object().active_in_hierarchy();
}

std::string object_path(const Object& object) {
    std::string path = object.name;
    for (const Object* o = object.parent(); o; o = o->parent()) {
        path = o->name + "/" + path;
    }
    return path;
}

void detail::callback_threw(Behaviour& behaviour, std::string_view callback) noexcept {
    std::string what = "an unknown error";
    try {
        // Rethrows the exception in flight to learn its type, so this function may only be called
        // from inside a catch block; with no exception in flight the program would terminate.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    try {
        log_error("engine", object_path(behaviour.object()) + ": " +
                                std::string(behaviour.type_name()) + "." + std::string(callback) +
                                " threw: " + what + "; the component is switched off");
        behaviour.set_enabled(false);
    } catch (...) {
        // Switching off ran OnDisable, which threw as well: the component stays off all the same.
    }
}

RoutineHandle Behaviour::start_routine(Routine routine) {
    return world().start_routine(*this, std::move(routine));
}

void Behaviour::stop_routine(RoutineHandle handle) {
    world().stop_routine(handle);
}

void Behaviour::stop_all_routines() {
    world().stop_all_routines(*this);
}

void Behaviour::invoke(std::string_view method, float delay) {
    // The rate of 0 marks a single call; a positive rate makes it repeat.
    world().invoke(*this, method, delay, 0);
}

void Behaviour::invoke_repeating(std::string_view method, float delay, float rate) {
    world().invoke(*this, method, delay, rate);
}

void Behaviour::cancel_invoke(std::string_view method) {
    world().cancel_invoke(*this, method);
}

void Behaviour::cancel_invoke() {
    world().cancel_invoke(*this, {});
}

bool Behaviour::is_invoking(std::string_view method) const {
    return world().is_invoking(*this, method);
}

// ---- Transform ----

namespace {
// Setters raise this even when the new value equals the old one: a changed count means that a pose
// may differ, not that it does.
std::uint64_t pose_change_count = 0;
} // namespace

std::uint64_t Transform::pose_changes() {
    return pose_change_count;
}

// Copies the local pose only. The copy has no owner yet, so world values and parent() must wait
// until an object has adopted it.
Transform::Transform(const Transform& other)
    : Component(other), local_position_(other.local_position_),
      local_rotation_(other.local_rotation_), local_scale_(other.local_scale_) {}

void Transform::set_local_position(const Vector3& p) {
    ++pose_change_count;
    local_position_ = p;
}

void Transform::set_local_rotation(const Quaternion& q) {
    ++pose_change_count;
    // Keeps the quaternion at unit length; otherwise matrices built from it would be distorted.
    local_rotation_ = glm::normalize(q);
}

void Transform::set_local_euler_angles(const Vector3& degrees) {
    ++pose_change_count;
    local_rotation_ = euler_to_quaternion(degrees);
}

void Transform::set_local_scale(const Vector3& s) {
    ++pose_change_count;
    local_scale_ = s;
}

Matrix4 Transform::local_to_world() const {
    // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0),
    // the local point (1, 0, 0) lands at (7, 0, 0).
    Matrix4 local = glm::translate(Matrix4(1), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(Matrix4(1), local_scale_);
    const Transform* p = parent();
    return p ? p->local_to_world() * local : local;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transform_point(local_position_) : local_position_;
}

void Transform::set_position(const Vector3& world_position) {
    ++pose_change_count;
    const Transform* p = parent();
    // The stored position is in the parent's space: under an unrotated parent at x = 10 with scale
    // 2, world x = 14 is stored as 2.
    local_position_ = p ? p->inverse_transform_point(world_position) : world_position;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void Transform::set_rotation(const Quaternion& q) {
    ++pose_change_count;
    const Transform* p = parent();
    // Solves parent * local = q for local, the reverse of the product in rotation().
    local_rotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * q : q);
}

Vector3 Transform::lossy_scale() const {
    const Transform* p = parent();
    // Multiplies axis by axis and leaves rotation out: under a parent scaled (2, 1, 1), a child
    // turned 90 degrees about z still reads 2 on x, though its y axis is the one stretched.
    return p ? p->lossy_scale() * local_scale_ : local_scale_;
}

Vector3 Transform::transform_point(const Vector3& local) const {
    return Vector3(local_to_world() * Vector4(local, 1));
}

Vector3 Transform::inverse_transform_point(const Vector3& world_point) const {
    // Needs a non-zero scale on each axis all the way up the chain, since the matrix has no
    // inverse otherwise.
    return Vector3(glm::inverse(local_to_world()) * Vector4(world_point, 1));
}

Transform* Transform::parent() const {
    Object* p = object().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::set_parent(Transform* new_parent, bool keep_world_pose) {
    Object& self = object();
    Object* target = new_parent ? &new_parent->object() : nullptr;
    if (self.parent_ == target) {
        return;
    }
    // Runs before anything is changed. A cycle would make each walk up the parents endless, and
    // the assert is absent from builds with NDEBUG, so callers must keep to the rule themselves.
    for (Object* a = target; a; a = a->parent_) {
        assert(a != &self && "set_parent: an object cannot become its own descendant");
    }
    // The world pose and the active and live states all depend on the parent chain, so they are
    // read before the links change.
    const Vector3 world_position = position();
    const Quaternion world_rotation = rotation();
    const Vector3 world_scale = lossy_scale();
    ++pose_change_count;
    const bool was_active = self.active_in_hierarchy();
    const bool was_live = self.live();

    // The list being erased from may hold the last owning pointer; this one keeps the object alive
    // until the new list has it.
    std::shared_ptr<Object> keep = self.shared_from_this();
    auto& from = self.parent_ ? self.parent_->children_ : world().roots_;
    from.erase(std::remove(from.begin(), from.end(), keep), from.end());
    self.parent_ = target;
    if (target) {
        target->children_.push_back(keep);
        // Only a root carries the flag, and live() reads it there; a child takes its answer from
        // the tree it joins.
        self.in_world_ = false;
    } else {
        world().roots_.push_back(keep);
        self.in_world_ = was_live;
    }

    if (keep_world_pose) {
        set_position(world_position);
        set_rotation(world_rotation);
        const Vector3 ps = target ? target->transform().lossy_scale() : Vector3(1);
        // World scale 6 under a parent scale of 2 is stored as 3. A parent axis of 0 gives 0
        // instead of a division by zero.
        local_scale_ =
            Vector3(ps.x != 0 ? world_scale.x / ps.x : 0, ps.y != 0 ? world_scale.y / ps.y : 0,
                    ps.z != 0 ? world_scale.z / ps.z : 0);
    }
    // Callbacks come last, when links and pose are final, and only if the effective active state
    // has flipped.
    if (self.live()) {
        const bool now_active = self.active_in_hierarchy();
        if (!was_active && now_active) {
            world().activate_subtree(self);
        } else if (was_active && !now_active) {
            world().deactivate_subtree(self);
        }
    }
}

std::size_t Transform::child_count() const {
    return object().children().size();
}

Transform& Transform::child(std::size_t index) const {
    // An index past the end throws std::out_of_range.
    return object().children().at(index)->transform();
}

Transform* Transform::find(std::string_view path) const {
    const Object* current = &object();
    // Takes one name per turn and looks among direct children only: "Arm/Hand" finds Arm, then
    // Hand below it. The first child of a given name wins, with no return to a later namesake. An
    // empty path gives this transform itself.
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Object* next = nullptr;
        for (const auto& c : current->children()) {
            if (c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return &current->transform();
}

// ---- Object ----

Object::Object(World& world, std::string object_name)
    : name(std::move(object_name)), world_(&world) {
    // The transform is wired up by hand as the first component; components_ owns it and transform_
    // merely points to it.
    auto t = std::make_shared<Transform>();
    t->object_ = this;
    t->type_ = type_of<Transform>();
    transform_ = t.get();
    components_.push_back(std::move(t));
}

Object::~Object() = default;

bool Object::live() const {
    const Object* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o->in_world_;
}

bool Object::active_in_hierarchy() const {
    for (const Object* o = this; o; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void Object::set_active(bool active) {
    if (active_ == active) {
        return;
    }
    // Compares the effective state, not the own flag: switching on an object below an inactive
    // parent runs no callbacks.
    const bool was = active_in_hierarchy();
    active_ = active;
    if (!live()) {
        return;
    }
    const bool now = active_in_hierarchy();
    if (!was && now) {
        world_->activate_subtree(*this);
    } else if (was && !now) {
        world_->deactivate_subtree(*this);
    }
}

Object& Object::root() {
    Object* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return *o;
}

Component* Object::attach(std::shared_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and type must be set before the World hears of the component, as its creation
    // callbacks may use both. typeid looks at the dynamic type, so a component passed as a base
    // pointer still gets its concrete registration.
    raw->object_ = this;
    if (!raw->type_) {
        raw->type_ = detail::type_of(std::type_index(typeid(*raw)));
    }
    components_.push_back(std::move(component));
    if (live()) {
        world_->component_added(*this, *raw);
    }
    return raw;
}

Component* Object::get_component(std::string_view type) const {
    for (const auto& c : components_) {
        if (c->type_ && c->type_->is(type)) {
            return c.get();
        }
    }
    return nullptr;
}

bool Object::send_message(std::string_view method) const {
    bool any = false;
    // A called method may add or remove components. The copy keeps the iteration valid and the
    // components alive; those added meanwhile are not called.
    const auto snapshot = components_;
    for (const auto& c : snapshot) {
        if (const MethodInfo* m = c->type_ ? c->type_->find_method(method) : nullptr) {
            m->call(*c, {});
            any = true;
        }
    }
    return any;
}

} // namespace platform
