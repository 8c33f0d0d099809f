// Animation state machines: an Animator plays the states of a controller file on its object.
//
// A controller (assets/animations/<name>.controller.json, described in docs/animation-format.md)
// has parameters, and layers of states; each state plays a clip of keyed tracks (position,
// rotation, scale, colour, alpha, active flag, sprite) on the object or its descendants and
// fires events that call methods of the object's components by name. Transitions move a
// layer from state to state when parameter conditions hold and an exit time has passed.
//
// Each frame, after routines and tweens, every active and enabled animator advances by the
// game's delta times each state's speed, takes at most one transition per layer, applies its
// pose (layers in order, each later one blended over the earlier by its weight) and then fires
// the events crossed during the frame.
//
// Bad data never stops the game: a broken controller logs one error and its animators do
// nothing; a broken transition, track or event logs one error and the rest still plays.
#pragma once

#include "platform/engine/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Animator;
template <class C> class TypeBuilder;

// Code that runs when a state machine leaves a state; controller files name hooks on states.
// Each animator gets its own instance of every hook its states name.
class StateMachineHook {
public:
    virtual ~StateMachineHook() = default;
    // The state stopped playing: cut away by Play or a transition, or at the end of a crossfade.
    virtual void OnStateExit(Animator& animator, std::string_view state, int layer) = 0;
};

namespace detail {
void register_state_hook(std::string name, std::function<std::unique_ptr<StateMachineHook>()> make);
} // namespace detail

// Registers hook class T under the name controller files use ("EndLoading"). Call it from a
// static initialiser in T's source file: static const bool r = register_state_hook<T>("...");
template <class T> bool register_state_hook(std::string name) {
    detail::register_state_hook(std::move(name), [] { return std::make_unique<T>(); });
    return true;
}

namespace detail {
struct AnimatorRuntime;
} // namespace detail

// Plays a controller's state machine on its object. Registered as "Animator".
//
// The controller is read on first use (the first frame, or the first call below), not when
// the field is set. Until then and after a load failure every call is harmless.
class Animator : public Behaviour {
public:
    // The controller file, below assets/ ("animations/original/flour.controller.json").
    std::string controller;

    Animator();
    // Copies the fields only: a copy starts its controller from the default states.
    Animator(const Animator& other);
    ~Animator() override;
    static void Reflect(TypeBuilder<Animator>& t);

    void Awake() override;
    using Behaviour::Update;

    // Cuts layer `layer` to `state` at `normalized_time` (0 = start, 1 = end of one pass),
    // restarting it when it is already playing. Takes effect at the next evaluation. An
    // unknown state is logged once per name and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalized_time = 0);
    // Whether layer `layer` has a state named `state`.
    bool HasState(std::string_view state, int layer = 0) const;

    // Parameters. An unknown name, or a parameter of another type, is logged once per name.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    // Sets a trigger; it stays set until a transition that tests it is taken, or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    // A layer's blend weight, 0..1. Layer 0 always plays at full weight.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;
    // Layers of the controller (0 before it is read or when it is broken).
    int GetLayerCount() const;

    // Advances by `dt` seconds of state time, takes transitions, applies the pose and fires
    // events now, whether or not the animator is enabled. Update(0) shows the current pose.
    void Update(float dt);

    // The state layer `layer` is playing (the destination while crossfading), "" if none.
    std::string GetCurrentStateName(int layer = 0) const;
    // Passes played through the current state: 0.5 is half-way through the first pass; it
    // keeps growing past 1 (a looping clip repeats, a clamped one holds its last pose).
    float GetNormalizedTime(int layer = 0) const;
    // Whether layer `layer` is crossfading between two states.
    bool IsInTransition(int layer = 0) const;

private:
    void play_action(const std::string& state) { Play(state); }
    void set_bool_true(const std::string& name) { SetBool(name, true); }
    void set_bool_false(const std::string& name) { SetBool(name, false); }
    // The bound state machine, read and bound to this object on first use.
    detail::AnimatorRuntime& runtime() const;

    mutable std::unique_ptr<detail::AnimatorRuntime> runtime_;
};

} // namespace platform
