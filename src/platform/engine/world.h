// The world: the open scene and the objects kept across loads, time, the frame loop,
// routines, timed invocations, deferred destruction and asynchronous scene loads.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace platform {

namespace tween {
class TweenService;
}

// What the frame loop hands to the subsystems that plug into it (physics, input, drawing).
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    // One fixed physics step (0.02 s of game time).
    virtual void fixed_step() {}
    // Poll the window and route pointer events.
    virtual void poll_input() {}
    // Advance animation state machines and apply their poses.
    virtual void animate() {}
    // Draw world cameras and canvases.
    virtual void render() {}
};

// Progress of an asynchronous scene load.
class SceneLoad {
public:
    // True from the frame in which the new scene replaced the old one.
    bool is_done() const { return done_; }
    // False when the scene number is unknown or the file could not be read.
    bool succeeded() const { return succeeded_; }

private:
    friend class World;
    int index_ = -1;
    bool done_ = false;
    bool succeeded_ = false;
};

// What a phone's notch and rounded corners take from each edge of the screen, in pixels.
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// A rectangle on the screen in pixels, origin at the bottom-left.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ScreenRect&) const = default;
};

// The screen the game is shown on, in pixels (the drawable, not the window's points).
struct Screen {
    int width = 1280;
    int height = 720;
    // Pixels per inch, for sizes a finger must reach.
    float dpi = 96;
    // Kept clear of things a child must touch; a desktop window has none.
    ScreenInsets insets{};

    // The part of the screen clear of the insets. Insets that would leave less than nothing are
    // shrunk (each pair in proportion) so that the area stays inside the screen.
    ScreenRect safe_area() const;
};

// Settings of a world.
struct WorldConfig {
    // Folder of the game's data (scenes, resources, sprites...).
    std::filesystem::path assets;
    // The build's scene list: scene number -> file below assets/scenes/ without ".json".
    std::vector<std::string> scenes;
};

class World {
public:
    explicit World(WorldConfig config);
    ~World();
    World(const World&) = delete;

    Time& time() { return time_; }
    // The screen's size; the program updates it when the window changes.
    Screen& screen() { return screen_; }
    const WorldConfig& config() const { return config_; }
    tween::TweenService& tweens() { return *tweens_; }
    // Plugs a subsystem into the frame (the caller keeps it alive until remove_hooks).
    void add_hooks(FrameHooks& hooks) { hooks_.push_back(&hooks); }
    void remove_hooks(FrameHooks& hooks) { std::erase(hooks_, &hooks); }
    // The world's one subsystem of type S (built from the world on first use, then plugged in).
    template <class S> S& system() {
        const std::type_index key(typeid(S));
        if (auto it = systems_.find(key); it != systems_.end()) {
            return static_cast<S&>(*it->second);
        }
        auto made = std::make_unique<S>(*this);
        S& raw = *made;
        hooks_.push_back(&raw);
        systems_.emplace(key, std::move(made));
        return raw;
    }

    // ---- Objects ----
    // Creates an active root object (or a child of `parent`) with just a transform.
    Object& create_object(std::string name, Object* parent = nullptr);
    // Deep-copies `original` under `parent` (null: as a root); references into the copied tree
    // point at the copy. The copy is named original + " (Clone)".
    Object& instantiate(const Object& original, Transform* parent = nullptr);
    // Destroys an object and its children at the end of the frame.
    void destroy(Object& object);
    // Destroys a component at the end of the frame.
    void destroy(Component& component);
    // Keeps the root of `object` alive through every later scene load.
    void keep_across_loads(Object& object);
    // Roots of the open scene and the kept objects, in creation order.
    const std::vector<std::shared_ptr<Object>>& roots() const { return roots_; }
    // The first active object with this name, or null.
    Object* find_object(std::string_view name) const;
    // The first component of type T on an active object, or null.
    template <class T> T* find_component() const {
        for (const auto& root : roots_) {
            if (T* found = root->get_component_in_children<T>()) {
                return found;
            }
        }
        return nullptr;
    }
    // Every T on active objects.
    template <class T> std::vector<T*> find_components() const {
        std::vector<T*> found;
        for (const auto& root : roots_) {
            for (T* t : root->get_components_in_children<T>()) {
                found.push_back(t);
            }
        }
        return found;
    }

    // ---- Scenes ----
    // A scene's objects as read from its file, not yet in the world.
    using SceneObjects = std::vector<std::shared_ptr<Object>>;
    // Opens scene `index` now (start-up and tests); throws DataError for a bad file.
    void open_scene(int index);
    // Reads scene `index` for open_scene without touching the open one; throws DataError for a
    // bad file. It may run on another thread while nothing else uses the world: start-up reads
    // its first scene while the window and the GL driver start.
    SceneObjects read_scene(int index);
    // Opens scene `index` from what read_scene made of it.
    void open_scene(int index, SceneObjects objects);
    // Starts an asynchronous load; it replaces the open scene at the end of this frame.
    std::shared_ptr<const SceneLoad> load_scene_async(int index);
    // The build index of the open scene, -1 before any.
    int scene_index() const { return scene_index_; }
    // The name of the open scene's file.
    std::string scene_name() const;
    // A template (an object tree) below assets/resources/, or null with one logged error.
    std::shared_ptr<const Object> load_template(const std::string& path);
    // The same, but a bad or missing template throws DataError (used while reading scenes).
    std::shared_ptr<const Object> require_template(const std::string& path);
    // A text asset below assets/resources/ (the file as it is), or nullopt with a logged error.
    std::optional<std::string> load_text(const std::string& path);

    // ---- The frame ----
    // Runs one whole frame in the engine's order.
    void step();
    // Frames run so far.
    std::uint64_t frame() const { return time_.frame_count(); }

    // ---- Routines and invocations (used through Behaviour) ----
    RoutineHandle start_routine(Behaviour& host, Routine routine);
    void stop_routine(RoutineHandle handle);
    void stop_all_routines(const Behaviour& host);
    bool is_running(RoutineHandle handle) const;
    void invoke(Component& target, std::string_view method, double delay, double rate);
    void cancel_invoke(const Component& target, std::string_view method);
    bool is_invoking(const Component& target, std::string_view method) const;

    // ---- Used by objects ----
    void activate_subtree(Object& object);
    void deactivate_subtree(Object& object);
    void component_added(Object& object, Component& component);
    void behaviour_enabled_changed(Behaviour& behaviour);

private:
    friend class Transform;
    friend bool detail::set_wait(detail::RoutineTask&, detail::WaitKind, double, std::uint64_t);
    struct TaskEntry;
    struct Invocation;
    struct Owner;

    void each_hook(void (FrameHooks::*step)());
    void run_updates();
    void run_late_updates();
    void run_invocations();
    void resume_tasks(detail::WaitKind kind);
    void resume(TaskEntry& entry);
    void flush_destroyed();
    void finish_scene_load();
    // Throws DataError unless `index` names a scene.
    void check_scene_index(int index) const;
    void replace_scene(int index, SceneObjects objects);
    void awake_tree(Object& object);
    void disable_tree(Object& object, bool stop_routines);
    void destroy_now(Object& object);
    void destroy_component_now(Component& component);
    void release_root(Object& object);

    WorldConfig config_;
    Time time_;
    Screen screen_;
    std::unique_ptr<tween::TweenService> tweens_;
    std::vector<FrameHooks*> hooks_;
    std::map<std::type_index, std::unique_ptr<FrameHooks>> systems_;
    std::vector<std::shared_ptr<Object>> roots_;
    std::vector<std::weak_ptr<Component>> behaviours_;
    std::list<TaskEntry> tasks_;
    std::uint64_t next_task_id_ = 1;
    std::vector<Invocation> invocations_;
    std::uint64_t next_invocation_seq_ = 1;
    std::vector<Handle<Object>> doomed_objects_;
    std::vector<Handle<Component>> doomed_components_;
    std::vector<std::shared_ptr<SceneLoad>> pending_loads_;
    int scene_index_ = -1;
    std::map<std::string, std::shared_ptr<Object>, std::less<>> templates_;
    // Templates being read right now, so one that places itself is refused, not read forever.
    std::vector<std::string> templates_reading_;
};

} // namespace platform
