/*
 * Runs the game frame by frame and keeps its object trees, routines, timed invocations and current
 * scene. step() advances the clock, runs the fixed steps owed, then updates, invocations, waiting
 * routines, tweens, late updates and rendering. destroy() and load_scene_async() only queue work,
 * which flush_destroyed() and finish_scene_load() carry out at the end of the frame. Callbacks may
 * call back into the world, so flags are set and lists are copied or moved out before many of them
 * run.
 */
#include "platform/engine/world.h"

#include "platform/engine/detail/scene_file.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/reflection.h"
#include "platform/files/files.h"
#include "platform/tween/tween.h"

#include <algorithm>
#include <cassert>

namespace platform {

// One started routine. The root coroutine's promise points at `task`, so an entry must keep its
// address for as long as its coroutine exists.
struct World::TaskEntry {
    detail::RoutineTask task;
    std::weak_ptr<Component> host;
    // Compared as an address only, never followed, so it may outlive the host.
    const Behaviour* host_raw = nullptr;
    // True while the coroutine is executing inside resume(); its frame must not be destroyed
    // during that time.
    bool running = false;
    // Set when the routine ends or is stopped. The entry itself stays in the list until
    // flush_destroyed(), so loops over the tasks are not disturbed.
    bool finished = false;
};

// One pending timed call. The target is held weakly: a call does not keep its component alive, and
// one whose target has gone is dropped when it falls due.
struct World::Invocation {
    std::weak_ptr<Component> target;
    const Component* target_raw = nullptr;
    std::string method;
    // A point on the game clock, so these calls stand still while the time scale is 0.
    double due = 0;
    // Game seconds between repeats; 0 or less means a single call.
    double rate = 0;
    // Breaks ties between calls due at the same time: the lower number goes first.
    std::uint64_t seq = 0;
};

namespace {
// Delays given in float seconds are compared with this slack, so 0.1f is due at 0.1.
constexpr double time_slack = 1e-5;
// Counts of finished passes, shared by all worlds. A wait stores the count it saw and is ready
// once the count is higher: a routine that waits at 5 resumes when rendering has made it 6, and if
// it waits again in that same pass it stores 6 and stays suspended until the next frame.
std::uint64_t eof_passes = 0;
std::uint64_t fixed_steps = 0;
} // namespace

// Runs while the routine is suspending and stores what resume_tasks() will test later. Returning
// false makes the coroutine carry on without suspending.
bool detail::set_wait(RoutineTask& task, WaitKind kind, double seconds, std::uint64_t awaited) {
    World& world = *task.world;
    task.wait = kind;
    task.since_frame = world.frame();
    task.awaited = awaited;
    switch (kind) {
    case WaitKind::GameSeconds:
        task.until = world.time().time() + seconds;
        break;
    case WaitKind::RealSeconds:
        task.until = world.time().unscaled_time() + seconds;
        break;
    case WaitKind::EndOfFrame:
        // For the two pass counters `until` holds a count, not a time.
        task.until = static_cast<double>(eof_passes);
        break;
    case WaitKind::FixedStep:
        task.until = static_cast<double>(fixed_steps);
        break;
    case WaitKind::Routine:
        // A routine that has already ended, or whose record is gone, is not waited for.
        return world.is_running(RoutineHandle{awaited});
    default:
        break;
    }
    return true;
}

World::World(WorldConfig config)
    : config_(std::move(config)), tweens_(std::make_unique<tween::TweenService>()) {}

World::~World() {
    // Routine frames refer to their hosts; end them before the objects go.
    for (auto& entry : tasks_) {
        // Destroying the root is enough: a nested routine being awaited is owned by an object in
        // its parent's frame and goes with it.
        if (!entry.finished && entry.task.root) {
            entry.task.root.destroy();
        }
    }
    tasks_.clear();
    for (auto& root : roots_) {
        root->in_world_ = false;
    }
}

// ---- Objects ----

Object& World::create_object(std::string name, Object* parent) {
    auto object = std::make_shared<Object>(*this, std::move(name));
    Object& raw = *object;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        object->in_world_ = true;
        roots_.push_back(std::move(object));
    }
    return raw;
}

// Clones the tree, attaches it, and only then wakes it, so that Awake already sees the copy in its
// final place. A copy that is inactive, or sits under an inactive parent, is not woken here.
Object& World::instantiate(const Object& original, Transform* parent) {
    std::shared_ptr<Object> copy = detail::clone_tree(*this, original);
    copy->name = original.name + " (Clone)";
    Object& raw = *copy;
    if (parent) {
        copy->parent_ = &parent->object();
        parent->object().children_.push_back(std::move(copy));
    } else {
        copy->in_world_ = true;
        roots_.push_back(std::move(copy));
    }
    if (raw.live() && raw.active_in_hierarchy()) {
        activate_subtree(raw);
    }
    return raw;
}

// Only marks and queues the object; flush_destroyed() takes it apart, so it stays usable for the
// rest of the frame. A second call for the same object does nothing.
void World::destroy(Object& object) {
    if (object.destroy_pending_) {
        return;
    }
    object.destroy_pending_ = true;
    doomed_objects_.emplace_back(&object);
}

void World::destroy(Component& component) {
    assert(&component != &component.object().transform() &&
           "destroy the object, not its transform");
    component.destroy_pending_ = true;
    doomed_components_.emplace_back(&component);
}

void World::keep_across_loads(Object& object) {
    // The flag goes on the root because replace_scene() looks at roots only, so the whole tree
    // around the object is kept.
    object.root().kept_across_loads_ = true;
}

// Searches depth first, each parent before its children and siblings in list order. Pushing in
// reverse makes the first one pop first: roots A (with child B) and C are visited as A, B, C.
Object* World::find_object(std::string_view name) const {
    std::vector<const Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        stack.push_back(it->get());
    }
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!o->active_) {
            // Skipping here also leaves out the children, so nothing below an inactive object is
            // found.
            continue;
        }
        if (o->name == name) {
            return const_cast<Object*>(o);
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

// ---- Lifecycle ----

void World::component_added(Object& object, Component& component) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour || !object.active_in_hierarchy()) {
        return;
    }
    // Set before Awake so that a nested walk through awake_tree() does not wake it twice.
    behaviour->awakened_ = true;
    behaviour->created_frame_ = frame();
    behaviours_.push_back(behaviour->weak_from_this());
    guarded_call(*behaviour, "Awake", [&] { behaviour->Awake(); });
    // A behaviour that destroys itself or its object in Awake gets no OnEnable here, and
    // run_updates() passes it over.
    behaviour->doomed_at_birth_ = object.destroy_pending_ || behaviour->destroy_pending_;
    // Awake may have changed any of this, so the state is read again; enable_called_ prevents a
    // second OnEnable if one was already given during Awake.
    if (behaviour->enabled_ && !behaviour->doomed_at_birth_ && object.active_in_hierarchy() &&
        !behaviour->enable_called_) {
        behaviour->enable_called_ = true;
        guarded_call(*behaviour, "OnEnable", [&] { behaviour->OnEnable(); });
    }
}

// Wakes a tree from the top down, each behaviour getting Awake and then OnEnable before the next
// one. Behaviours woken earlier get only the OnEnable they lack, so this serves both new trees and
// ones switched on again.
void World::awake_tree(Object& object) {
    if (!object.active_ || object.destroy_pending_) {
        return;
    }
    // A copy, since Awake and OnEnable may add or remove components while the loop runs.
    const auto components = object.components_;
    for (const auto& c : components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b) {
            continue;
        }
        if (!b->awakened_) {
            b->awakened_ = true;
            b->created_frame_ = frame();
            behaviours_.push_back(b->weak_from_this());
            guarded_call(*b, "Awake", [&] { b->Awake(); });
            b->doomed_at_birth_ = object.destroy_pending_ || b->destroy_pending_;
        }
        if (b->enabled_ && !b->enable_called_ && !b->doomed_at_birth_ &&
            object.active_in_hierarchy()) {
            b->enable_called_ = true;
            guarded_call(*b, "OnEnable", [&] { b->OnEnable(); });
        }
    }
    const auto children = object.children_;
    for (const auto& child : children) {
        // Checked for each child, because a callback may have switched this object off in the
        // meantime.
        if (object.active_in_hierarchy()) {
            awake_tree(*child);
        }
    }
}

void World::activate_subtree(Object& object) {
    awake_tree(object);
}

// Sends OnDisable to those that had OnEnable, parents first. Routines are stopped for every
// behaviour, enabled or not, since disabling a behaviour alone leaves its routines running.
void World::disable_tree(Object& object, bool stop_routines) {
    const auto components = object.components_;
    for (const auto& c : components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            if (b->enable_called_) {
                // Cleared before the call so that a nested disable cannot send OnDisable twice.
                b->enable_called_ = false;
                guarded_call(*b, "OnDisable", [&] { b->OnDisable(); });
            }
            if (stop_routines) {
                stop_all_routines(*b);
            }
        }
    }
    const auto children = object.children_;
    for (const auto& child : children) {
        disable_tree(*child, stop_routines);
    }
}

void World::deactivate_subtree(Object& object) {
    disable_tree(object, true);
}

// Keeps OnEnable and OnDisable strictly paired through enable_called_. Nothing is sent while the
// object is inactive or the behaviour has not woken; awake_tree() reads enabled_ when that
// changes.
void World::behaviour_enabled_changed(Behaviour& b) {
    if (!b.object().active_in_hierarchy() || !b.awakened_) {
        return;
    }
    if (b.enabled_ && !b.enable_called_) {
        b.enable_called_ = true;
        guarded_call(b, "OnEnable", [&] { b.OnEnable(); });
    } else if (!b.enabled_ && b.enable_called_) {
        b.enable_called_ = false;
        guarded_call(b, "OnDisable", [&] { b.OnDisable(); });
    }
}

void World::destroy_component_now(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (b->enable_called_) {
            b->enable_called_ = false;
            guarded_call(*b, "OnDisable", [&] { b->OnDisable(); });
        }
        // A behaviour that never had Awake gets no OnDestroy either.
        if (b->awakened_) {
            // Marked first: an OnDestroy that opens a scene destroys this component again.
            b->awakened_ = false;
            guarded_call(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
        // After the callbacks, so that routines and timed calls started in OnDisable or OnDestroy
        // are ended too.
        stop_all_routines(*b);
    }
    cancel_invoke(component, {});
}

// Takes a whole tree apart at once. OnDisable goes through the entire tree first, then each
// object's components are destroyed, parents before children, and last the tree is unhooked from
// its parent or the roots.
void World::destroy_now(Object& object) {
    disable_tree(object, true);
    std::vector<Object*> order;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (const auto& child : o->children_) {
            stack.push_back(child.get());
        }
    }
    for (Object* o : order) {
        // Makes a later destroy() of this object return at once, so it is not queued again from a
        // callback.
        o->destroy_pending_ = true;
        for (const auto& c : o->components_) {
            destroy_component_now(*c);
        }
    }
    release_root(object);
}

// Works for any object, not just roots: it leaves its parent's children or the root list. `keep`
// holds it until the end, since the erased entry may have been the last owner.
void World::release_root(Object& object) {
    std::shared_ptr<Object> keep = object.shared_from_this();
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    object.parent_ = nullptr;
    object.in_world_ = false;
}

void World::flush_destroyed() {
    // Repeats until both queues stay empty, because OnDisable and OnDestroy may queue more.
    while (!doomed_objects_.empty() || !doomed_components_.empty()) {
        // Moved out first, so that callbacks append to a fresh list and not to the one being
        // walked.
        auto components = std::move(doomed_components_);
        doomed_components_.clear();
        for (auto& handle : components) {
            if (Component* c = handle.get()) {
                // Held while it goes: its own callbacks (OnDisable, OnDestroy, a trigger's exit
                // told as its collider leaves) may free it or its object before it is taken off
                // the object's list.
                const std::shared_ptr<Component> keep = c->shared_from_this();
                const std::shared_ptr<Object> owner = c->object_->shared_from_this();
                destroy_component_now(*c);
                auto& list = owner->components_;
                list.erase(std::remove(list.begin(), list.end(), keep), list.end());
            }
        }
        auto objects = std::move(doomed_objects_);
        doomed_objects_.clear();
        for (auto& handle : objects) {
            if (Object* o = handle.get()) {
                destroy_now(*o);
            }
        }
    }
    std::erase_if(behaviours_, [](const auto& w) { return w.expired(); });
    // A stopped routine that is still executing keeps its entry, as resume() needs it afterwards.
    std::erase_if(tasks_, [](const TaskEntry& e) { return e.finished && !e.running; });
}

// ---- Routines ----

RoutineHandle World::start_routine(Behaviour& host, Routine routine) {
    Routine::Coroutine root = routine.release();
    if (!root) {
        return {};
    }
    TaskEntry& entry = tasks_.emplace_back();
    entry.task.world = this;
    entry.task.id = next_task_id_++;
    entry.task.root = root;
    entry.task.leaf = root;
    entry.host = host.weak_from_this();
    entry.host_raw = &host;
    // Must be set before the first resume: each wait finds its record through the promise, and
    // nested routines copy the pointer from their parent.
    root.promise().task = &entry.task;
    const RoutineHandle handle{entry.task.id};
    resume(entry);
    return handle;
}

void World::resume(TaskEntry& entry) {
    entry.task.wait = detail::WaitKind::None;
    entry.running = true;
    // Resumes the innermost suspended coroutine, not the root; when a nested one ends, control
    // passes straight to its parent within this same call.
    entry.task.leaf.resume();
    entry.running = false;
    // `finished` is set here if the routine was stopped from inside its own step. Its destruction
    // was put off until now, when it is suspended again.
    if (entry.task.root.done() || entry.finished) {
        entry.task.root.destroy();
        entry.finished = true;
    }
}

void World::stop_routine(RoutineHandle handle) {
    for (auto& entry : tasks_) {
        if (entry.task.id == handle.id && !entry.finished) {
            entry.finished = true;
            // A frame may be destroyed only while suspended, so a running one is left for resume()
            // to destroy.
            if (!entry.running) {
                entry.task.root.destroy();
            }
        }
    }
}

void World::stop_all_routines(const Behaviour& host) {
    for (auto& entry : tasks_) {
        if (entry.host_raw == &host && !entry.finished) {
            stop_routine(RoutineHandle{entry.task.id});
        }
    }
}

bool World::is_running(RoutineHandle handle) const {
    for (const auto& entry : tasks_) {
        if (entry.task.id == handle.id) {
            return !entry.finished;
        }
    }
    // Ended routines are erased at the flush, so an unknown id counts as ended.
    return false;
}

// One pass over the waiting routines. The NextFrame pass also serves waits for game time, real
// time and other routines; the other two serve just their own kind.
void World::resume_tasks(detail::WaitKind kind) {
    using detail::WaitKind;
    const std::uint64_t now_frame = frame();
    for (auto& entry : tasks_) {
        if (entry.finished || entry.running || entry.task.wait == WaitKind::None) {
            continue;
        }
        const auto& t = entry.task;
        bool ready = false;
        switch (kind) {
        case WaitKind::NextFrame:
            // A wait begun in this frame is not ready in it, so even wait_seconds(0) takes until
            // the next frame.
            ready = t.since_frame < now_frame &&
                    ((t.wait == WaitKind::NextFrame) ||
                     (t.wait == WaitKind::GameSeconds && time_.time() + time_slack >= t.until) ||
                     (t.wait == WaitKind::RealSeconds &&
                      time_.unscaled_time() + time_slack >= t.until) ||
                     (t.wait == WaitKind::Routine && !is_running(RoutineHandle{t.awaited})));
            break;
        case WaitKind::EndOfFrame:
            ready = t.wait == WaitKind::EndOfFrame && t.until < static_cast<double>(eof_passes);
            break;
        case WaitKind::FixedStep:
            ready = t.wait == WaitKind::FixedStep && t.until < static_cast<double>(fixed_steps);
            break;
        default:
            break;
        }
        if (ready) {
            resume(entry);
        }
    }
}

// ---- Timed invocations ----

void World::invoke(Component& target, std::string_view method, double delay, double rate) {
    invocations_.push_back({target.weak_from_this(), &target, std::string(method),
                            time_.time() + delay, rate, next_invocation_seq_++});
}

// An empty method name cancels every timed call of the target.
void World::cancel_invoke(const Component& target, std::string_view method) {
    std::erase_if(invocations_, [&](const Invocation& i) {
        return i.target_raw == &target && (method.empty() || i.method == method);
    });
}

bool World::is_invoking(const Component& target, std::string_view method) const {
    return std::any_of(invocations_.begin(), invocations_.end(), [&](const Invocation& i) {
        return i.target_raw == &target && i.method == method && !i.target.expired();
    });
}

// Runs the calls that are due one at a time, earliest first, and searches afresh after each
// because a call may add or cancel others.
void World::run_invocations() {
    const double now = time_.time() + time_slack;
    for (;;) {
        auto due = invocations_.end();
        for (auto it = invocations_.begin(); it != invocations_.end(); ++it) {
            if (it->due <= now && (due == invocations_.end() || it->due < due->due ||
                                   (it->due == due->due && it->seq < due->seq))) {
                due = it;
            }
        }
        if (due == invocations_.end()) {
            return;
        }
        // A copy, since the entry is erased or changed before the call and the callback may alter
        // the list.
        Invocation call = *due;
        if (call.rate > 0) {
            // Repeats are rescheduled before the call so that a cancel inside it wins.
            due->due += call.rate;
            due->seq = next_invocation_seq_++;
        } else {
            invocations_.erase(due);
        }
        // Holds the target for the length of the call, even if the callback lets go of it.
        auto target = call.target.lock();
        if (!target) {
            continue;
        }
        const MethodInfo* method =
            target->type() ? target->type()->find_method(call.method) : nullptr;
        if (!method) {
            log_error("engine", "timed invocation: " + std::string(target->type_name()) + " on '" +
                                    target->object().name + "' has no method '" + call.method +
                                    "'");
            // Removes the repeats too, so the error is not logged again each period.
            cancel_invoke(*target, call.method);
            continue;
        }
        if (auto* behaviour = dynamic_cast<Behaviour*>(target.get())) {
            guarded_call(*behaviour, call.method, [&] { method->call(*target, {}); });
        } else {
            method->call(*target, {});
        }
    }
}

// ---- The frame ----

void World::each_hook(void (FrameHooks::*step)()) {
    // By index: a hook may bring up another subsystem, which joins the list while it runs.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        (hooks_[i]->*step)();
    }
}

void World::run_updates() {
    const std::uint64_t now_frame = frame();
    // Fixed before the loops: behaviours added by a Start or Update wait for a later frame.
    // Indexes are used because the list may grow meanwhile.
    const std::size_t count = behaviours_.size();
    auto eligible = [&](std::size_t i) -> Behaviour* {
        auto c = behaviours_[i].lock();
        auto* b = static_cast<Behaviour*>(c.get());
        // A behaviour woken in this frame is left out, so its Start comes in the next frame at the
        // earliest.
        if (!b || b->doomed_at_birth_ || b->created_frame_ >= now_frame ||
            !b->is_active_and_enabled()) {
            return nullptr;
        }
        return b;
    };
    // All Starts run before the first Update, so an Update can rely on what the others set up in
    // Start.
    for (std::size_t i = 0; i < count; ++i) {
        if (Behaviour* b = eligible(i); b && !b->started_) {
            b->started_ = true;
            guarded_call(*b, "Start", [&] { b->Start(); });
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        // A behaviour that became active during the Starts above may not be started yet; it gets
        // no Update before its own Start.
        if (Behaviour* b = eligible(i); b && b->started_) {
            guarded_call(*b, "Update", [&] { b->Update(); });
        }
    }
}

void World::run_late_updates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto c = behaviours_[i].lock();
        auto* b = static_cast<Behaviour*>(c.get());
        // started_ keeps LateUpdate from coming before Start.
        if (b && b->started_ && b->is_active_and_enabled()) {
            guarded_call(*b, "LateUpdate", [&] { b->LateUpdate(); });
        }
    }
}

void World::step() {
    time_.begin_frame();
    // Asynchronous results (web, files) are delivered by the services' own hooks here.
    run_main_thread_posts();
    // Takes whole steps off the debt and leaves the rest for later frames: 0.05 seconds give two
    // steps of 0.02 and leave 0.01. The small margin stops rounding from delaying a step that is
    // just due.
    while (time_.physics_debt() >= Time::fixed_delta - 1e-9) {
        time_.physics_debt() -= Time::fixed_delta;
        each_hook(&FrameHooks::fixed_step);
        // Raised before the resume, which looks for waits with a lower count.
        ++fixed_steps;
        resume_tasks(detail::WaitKind::FixedStep);
    }
    each_hook(&FrameHooks::poll_input);
    run_updates();
    run_invocations();
    resume_tasks(detail::WaitKind::NextFrame);
    tweens_->update(time_.delta(), time_.unscaled_delta());
    each_hook(&FrameHooks::animate);
    run_late_updates();
    each_hook(&FrameHooks::render);
    ++eof_passes;
    resume_tasks(detail::WaitKind::EndOfFrame);
    // Destruction comes before the scene change, after everything that uses the objects in this
    // frame.
    flush_destroyed();
    finish_scene_load();
}

// ---- Scenes ----

std::string World::scene_name() const {
    // An index outside the list gives an empty name.
    return scene_index_ >= 0 && scene_index_ < static_cast<int>(config_.scenes.size())
               ? config_.scenes[scene_index_]
               : std::string();
}

void World::open_scene(int index) {
    // The file is read in full before anything is replaced, so a DataError from it leaves the
    // current scene as it was.
    open_scene(index, read_scene(index));
}

void World::check_scene_index(int index) const {
    if (index < 0 || index >= static_cast<int>(config_.scenes.size())) {
        throw DataError("unknown scene number " + std::to_string(index));
    }
}

World::SceneObjects World::read_scene(int index) {
    check_scene_index(index);
    const std::string& name = config_.scenes[index];
    return detail::read_object_file(*this, config_.assets / "scenes" / (name + ".json"),
                                    "scenes/" + name + ".json");
}

void World::open_scene(int index, SceneObjects objects) {
    check_scene_index(index);
    replace_scene(index, std::move(objects));
}

// Nothing is read here: the request waits for finish_scene_load() at the end of a frame, and the
// caller watches the returned object. An unknown number is logged and comes back already done,
// without being marked as succeeded.
std::shared_ptr<const SceneLoad> World::load_scene_async(int index) {
    auto load = std::make_shared<SceneLoad>();
    load->index_ = index;
    if (index < 0 || index >= static_cast<int>(config_.scenes.size())) {
        log_error("engine", "load scene: unknown scene number " + std::to_string(index));
        load->done_ = true;
        return load;
    }
    pending_loads_.push_back(load);
    return load;
}

void World::replace_scene(int index, SceneObjects objects) {
    std::vector<std::shared_ptr<Object>> old;
    // Collected first because destroy_now() removes entries from the root list.
    for (auto& root : roots_) {
        if (!root->kept_across_loads_) {
            old.push_back(root);
        }
    }
    for (auto& root : old) {
        // The OnDestroy of an earlier root may already have taken this one out of the world.
        if (root->in_world_) {
            destroy_now(*root);
        }
    }
    // The old scene is gone before the new one wakes: its handles must already read empty.
    old.clear();
    flush_destroyed();
    scene_index_ = index;
    std::vector<Object*> fresh;
    // All new roots join the world before any of them wakes, so an Awake can already find objects
    // from the others.
    for (auto& root : objects) {
        root->in_world_ = true;
        fresh.push_back(root.get());
        roots_.push_back(std::move(root));
    }
    for (Object* root : fresh) {
        awake_tree(*root);
    }
}

void World::finish_scene_load() {
    // Moved out, so a load requested while a new scene wakes is left for the next frame.
    auto loads = std::move(pending_loads_);
    pending_loads_.clear();
    for (auto& load : loads) {
        try {
            open_scene(load->index_);
            load->succeeded_ = true;
        } catch (const DataError& e) {
            log_error("engine", e.what());
        }
        // Set on failure too, so that whoever waits for the load is not left waiting.
        load->done_ = true;
    }
}

// Returns the template from the cache or reads it. The result is never added to the roots or woken
// here; it serves as an original to copy.
std::shared_ptr<const Object> World::require_template(const std::string& path) {
    if (auto it = templates_.find(path); it != templates_.end()) {
        return it->second;
    }
    const std::string display_name = "resources/" + path + ".json";
    // templates_reading_ holds the paths now being read, outermost first. Meeting one again means
    // a cycle: with a and b in progress, a request for a reports "a -> b -> a".
    if (std::find(templates_reading_.begin(), templates_reading_.end(), path) !=
        templates_reading_.end()) {
        std::string chain;
        for (const std::string& t : templates_reading_) {
            chain += t + " -> ";
        }
        throw DataError(display_name + ": the template places itself (" + chain + path + ")");
    }
    templates_reading_.push_back(path);
    std::vector<std::shared_ptr<Object>> objects;
    try {
        objects = detail::read_object_file(*this, config_.assets / "resources" / (path + ".json"),
                                           display_name);
    } catch (...) {
        // Without this a failed path would stay listed, and the next request would be taken for a
        // cycle.
        templates_reading_.pop_back();
        throw;
    }
    templates_reading_.pop_back();
    if (objects.size() != 1) {
        throw DataError(display_name + ": a template holds exactly one root object");
    }
    // Stored only after all checks, so a failed template is read again on the next request.
    templates_[path] = objects.front();
    return objects.front();
}

// The forgiving form of require_template(): a DataError is logged and gives null.
std::shared_ptr<const Object> World::load_template(const std::string& path) {
    try {
        return require_template(path);
    } catch (const DataError& e) {
        log_error("engine", e.what());
        return nullptr;
    }
}

std::optional<std::string> World::load_text(const std::string& path) {
    files::ReadResult read =
        files::read_file(config_.assets / "resources" / path, files::kMaxDataFileBytes);
    if (!read.bytes) {
        // The failure is only logged; the caller gets an empty optional.
        log_error("engine", "resources/" + path + ": " + read.error);
    }
    return std::move(read.bytes);
}

} // namespace platform

namespace platform {

// Afterwards the coroutine goes to its final suspend as on a normal end, so a parent awaiting it
// resumes and is not told of the error.
void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends there; the game goes on.
    try {
        // Rethrows the exception being handled to sort it by type; this works because the
        // coroutine calls this function from inside its own handler.
        throw;
    } catch (const std::exception& e) {
        log_error("engine", std::string("a routine stopped on an error: ") + e.what());
    } catch (...) {
        log_error("engine", "a routine stopped on an unknown error");
    }
}

} // namespace platform
