/*
 * Runs state-machine animation for scene objects, one step per frame. AnimatorSystem steps the
 * animators registered by Awake; each keeps a runtime that is bound to its controller on first use
 * and holds parameters, per-layer playing states and hook instances. A step moves through
 * StateMachine in a fixed order: layers advance and collect clip events, transitions read the
 * parameters, poses are blended and applied, and then the events call methods on the object's
 * components. Setters only change parameters for the next step to read, while Play switches state
 * at once.
 */
#include "platform/animator/animator.h"

#include "platform/animator/detail/animator_runtime.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace platform {
namespace detail {
namespace {

using HookMaker = std::function<std::unique_ptr<StateMachineHook>()>;

// The map is built on the first call, so a registration made during static initialisation finds it
// ready. The transparent comparator allows lookups by string_view without building a string.
std::map<std::string, HookMaker, std::less<>>& hook_makers() {
    static std::map<std::string, HookMaker, std::less<>> makers;
    return makers;
}

} // namespace

// A second registration under the same name replaces the first; runtimes bound earlier keep the
// hooks they already made.
void register_state_hook(std::string name, HookMaker make) {
    hook_makers()[std::move(name)] = std::move(make);
}

// bind_runtime uses the maker it looks up without testing for a miss, so every hook a controller
// names must be registered before an animator binds to it.
bool state_hook_exists(std::string_view name) {
    return hook_makers().contains(name);
}

} // namespace detail

namespace {

using detail::AnimatorRuntime;
using detail::Clip;
using detail::ClipEvent;
using detail::Condition;
using detail::LayerRun;
using detail::ParameterType;
using detail::PlayingState;
using detail::Pose;
using detail::Transition;

// Advances every animator once per frame, in the order in which they woke up.
class AnimatorSystem : public FrameHooks {
public:
    explicit AnimatorSystem(World& world) : world_(world) {}
    void add(Animator& animator) { animators_.emplace_back(&animator); }
    void animate() override {
        // Destroyed animators leave the list here; disabled ones stay, and resume in their old
        // place once enabled again.
        std::erase_if(animators_, [](const Handle<Animator>& a) { return !a; });
        // Events may wake new animators; they start with the next frame.
        const auto snapshot = animators_;
        const float dt = world_.time().delta();
        for (const auto& handle : snapshot) {
            // Tested again for each animator, because an event or hook of one updated earlier in
            // this frame may have destroyed or disabled it.
            if (Animator* animator = handle.get(); animator && animator->is_active_and_enabled()) {
                animator->Update(dt);
            }
        }
    }

private:
    World& world_;
    std::vector<Handle<Animator>> animators_;
};

bool has_method(const Object& object, std::string_view method) {
    return std::any_of(object.components().begin(), object.components().end(),
                       [&](const auto& c) { return c->type() && c->type()->find_method(method); });
}

// When this returns early the controller stays null, which the public methods test for. The
// runtime object exists by then, so binding isn't tried again and the error isn't repeated every
// frame.
void bind_runtime(AnimatorRuntime& rt, const Animator& animator) {
    Object& object = animator.object();
    if (animator.controller.empty()) {
        rt.log.error(object.name + ": the Animator has no controller");
        return;
    }
    rt.controller = detail::load_controller(animator.world().config().assets, animator.controller);
    if (!rt.controller) {
        return;
    }
    for (const auto& p : rt.controller->parameters) {
        rt.parameters.push_back(p.initial);
    }
    // The run-time vectors are filled in the controller's own order, so one index serves for a
    // layer, state, event or parameter on both sides.
    for (std::size_t l = 0; l < rt.controller->layers.size(); ++l) {
        const detail::Layer& layer = rt.controller->layers[l];
        LayerRun& run = rt.layers.emplace_back();
        // The base layer has full weight whatever the controller says; a higher layer with weight
        // 1.5 is cut to 1.
        run.weight = l == 0 ? 1.0f : std::clamp(layer.weight, 0.0f, 1.0f);
        run.current.state = layer.default_state;
        for (const auto& state : layer.states) {
            detail::BoundState& bound = run.states.emplace_back();
            bound.tracks = rt.rig.bind(*state.clip, object, rt.log);
            for (const ClipEvent& event : state.clip->events) {
                // Looked up once, among the components present at binding. An event with no match
                // is logged here and then skipped by collect_events, even if a suitable component
                // is added later.
                const bool found = has_method(object, event.method);
                if (!found) {
                    std::ostringstream time;
                    time << event.time;
                    rt.log.error(object.name + ": " + state.clip->origin + ": the event at " +
                                 time.str() + " s calls '" + event.method +
                                 "', which no component of '" + object.name + "' has");
                }
                bound.events.push_back(found);
            }
            for (const auto& hook : state.hooks) {
                // Every state of every animator gets its own hook instances, so data kept in a
                // hook is not shared between objects.
                bound.hooks.push_back(detail::hook_makers().find(hook)->second());
            }
        }
    }
}

const Clip& clip_of(const AnimatorRuntime& rt, int layer, const PlayingState& playing) {
    return *rt.controller->layers[layer].states[playing.state].clip;
}

// Events of `clip` whose times lie in the state-time span (from, to], or [from, to] for a state
// that has not advanced yet; a looping clip repeats its events on every pass.
void collect_events(const Clip& clip, const std::vector<bool>& bound, float from, float to,
                    bool include_start, std::vector<const ClipEvent*>& out) {
    // Example: a looping 2 s clip with an event at 0.5 s goes from 1.8 to 2.6. Passes 0 and 1 are
    // tried, at 0.5 and 2.5, and only 2.5 lies in the span, so the event is collected once.
    const float d = clip.duration;
    const auto crossed = [&](float t) {
        // The open start keeps an event on the border of two steps from firing in both. Only the
        // first step includes its start, or an event at time 0 would be lost.
        return (t > from || (include_start && t == from)) && t <= to;
    };
    if (!clip.loop) {
        // Once a non-looping clip is past its end, both limits become the duration and the span is
        // empty, so an event at the very end does not repeat.
        from = std::min(from, d);
        to = std::min(to, d);
    }
    const int first_pass = clip.loop ? static_cast<int>(std::floor(from / d)) : 0;
    const int last_pass = clip.loop ? static_cast<int>(std::floor(to / d)) : 0;
    for (int pass = first_pass; pass <= last_pass; ++pass) {
        for (std::size_t i = 0; i < clip.events.size(); ++i) {
            if (bound[i] && crossed(clip.events[i].time + pass * d)) {
                out.push_back(&clip.events[i]);
            }
        }
    }
}

bool holds(const AnimatorRuntime& rt, const Condition& c) {
    // Parameters of all types are stored as floats; bools and triggers use 0 and 1.
    const float value = rt.parameters[c.parameter];
    switch (c.test) {
    case Condition::Test::IsTrue:
        return value != 0;
    case Condition::Test::IsFalse:
        return value == 0;
    // Both comparisons are strict: a value equal to the threshold satisfies neither Greater nor
    // Less.
    case Condition::Test::Greater:
        return value > c.threshold;
    case Condition::Test::Less:
        return value < c.threshold;
    }
    return false;
}

// Not wrapped for looping clips: 5 s into a 2 s clip gives 2.5. An exit time of 0.9 therefore
// stays reached after the first pass.
float normalized(const AnimatorRuntime& rt, int layer, const PlayingState& playing) {
    return playing.time / clip_of(rt, layer, playing).duration;
}

// One evaluation step of an animator's layers, or a switch of state made by Play.
struct StateMachine {
    Animator& animator;
    AnimatorRuntime& rt;

    void exit(int layer, const PlayingState& left) {
        // A negative state means that nothing is playing in that slot, as with the previous state
        // outside a crossfade.
        if (left.state < 0) {
            return;
        }
        const std::string& name = rt.controller->layers[layer].states[left.state].name;
        for (auto& hook : rt.layers[layer].states[left.state].hooks) {
            hook->OnStateExit(animator, name, layer);
        }
    }

    // Makes `next` the only playing state; the states left hear it after the switch, so that
    // a hook may itself play another state.
    void cut_to(int layer, PlayingState next) {
        LayerRun& run = rt.layers[layer];
        // Copies, because the slots are overwritten before the hooks run and a hook that calls
        // Play overwrites them again.
        const PlayingState faded = run.previous;
        const PlayingState left = run.current;
        run.current = next;
        run.previous = {};
        // The older state leaves first: if Play interrupts a crossfade from A to B, A's hooks hear
        // the exit before B's.
        exit(layer, faded);
        exit(layer, left);
    }

    void advance(int layer, float dt, std::vector<const ClipEvent*>& events) {
        LayerRun& run = rt.layers[layer];
        const auto& states = rt.controller->layers[layer].states;
        PlayingState& current = run.current;
        // State time is scaled by the state's speed: 0.1 s at speed 2 advances the clip by 0.2 s.
        const float step = dt * states[current.state].speed;
        // Collected before the time moves, since the span starts at the old time. Only the current
        // state yields events; one that is fading out keeps moving but fires none.
        collect_events(clip_of(rt, layer, current), run.states[current.state].events, current.time,
                       current.time + step, current.fresh, events);
        current.time += step;
        current.fresh = false;
        if (run.previous.state < 0) {
            return;
        }
        run.previous.time += dt * states[run.previous.state].speed;
        // The fade is measured in unscaled frame time, so its length does not depend on the speed
        // of either state.
        run.fade_elapsed += dt;
        if (run.fade_elapsed >= run.fade_duration) {
            const PlayingState faded = run.previous;
            // Cleared before the hooks run; otherwise a hook calling Play would make cut_to report
            // the same exit a second time.
            run.previous = {};
            exit(layer, faded);
        }
    }

    // Takes the first transition whose conditions hold, any-state ones first. A crossfade
    // runs to its end before the next transition.
    void take_transition(int layer) {
        LayerRun& run = rt.layers[layer];
        if (run.previous.state >= 0) {
            return;
        }
        const int current = run.current.state;
        // Two passes over the list give any-state transitions priority wherever they stand in it;
        // within a pass the list order decides.
        for (const bool from_any : {true, false}) {
            for (const Transition& t : rt.controller->layers[layer].transitions) {
                // A source of -1 marks an any-state transition. It is skipped when it leads to the
                // current state, which would otherwise restart for as long as the conditions held.
                if (from_any ? t.from != -1 || t.to == current : t.from != current) {
                    continue;
                }
                if (t.exit_time && normalized(rt, layer, run.current) < *t.exit_time) {
                    continue;
                }
                // An empty condition list counts as fulfilled, so a transition may depend on its
                // exit time alone.
                if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                                 [&](const Condition& c) { return holds(rt, c); })) {
                    continue;
                }
                // Triggers are used up only by a transition that is really taken. Layers run in
                // index order and share the parameters, so a trigger consumed by layer 0 is
                // already off for layer 1.
                for (const Condition& c : t.conditions) {
                    if (rt.controller->parameters[c.parameter].type == ParameterType::Trigger) {
                        rt.parameters[c.parameter] = 0;
                    }
                }
                // Zero-length transitions must cut: add_layer_pose divides by the fade duration.
                if (t.duration <= 0) {
                    cut_to(layer, {t.to});
                } else {
                    // The old state moves to the previous slot and keeps playing; its exit hooks
                    // run when advance finishes the fade, not here.
                    run.previous = run.current;
                    run.current = {t.to};
                    run.fade_elapsed = 0;
                    run.fade_duration = t.duration;
                }
                return;
            }
        }
    }

    void add_layer_pose(int layer, Pose& pose) const {
        const LayerRun& run = rt.layers[layer];
        Pose own = rt.rig.empty_pose();
        float current_weight = 1;
        if (run.previous.state >= 0) {
            // The outgoing state goes in first at full weight, then the current one with its share
            // of the fade: 0.1 s into a 0.4 s fade, that is 0.25.
            rt.rig.add(own, clip_of(rt, layer, run.previous), run.states[run.previous.state].tracks,
                       run.previous.time, 1);
            current_weight = std::min(run.fade_elapsed / run.fade_duration, 1.0f);
        }
        rt.rig.add(own, clip_of(rt, layer, run.current), run.states[run.current.state].tracks,
                   run.current.time, current_weight);
        // The layer is blended by itself first, so its weight applies to the finished crossfade.
        // Layers merge in index order, higher ones onto the result of the lower.
        rt.rig.merge(pose, own, run.weight);
    }

    void fire(const std::vector<const ClipEvent*>& events) {
        for (const ClipEvent* event : events) {
            // A copy: a method may add components to the object.
            const auto components = animator.object().components();
            for (const auto& c : components) {
                // Every component that has the method is called, not just the first.
                if (const MethodInfo* m =
                        c->type() ? c->type()->find_method(event->method) : nullptr) {
                    m->call(*c, MethodArg{event->argument, {}});
                }
            }
        }
    }

    void update(float dt) {
        std::vector<const ClipEvent*> events;
        const int layers = static_cast<int>(rt.layers.size());
        // All layers advance before any transition is tested, so a transition's exit time is
        // compared with the time already moved by this frame.
        for (int l = 0; l < layers; ++l) {
            advance(l, dt, events);
        }
        for (int l = 0; l < layers; ++l) {
            take_transition(l);
        }
        Pose pose = rt.rig.empty_pose();
        for (int l = 0; l < layers; ++l) {
            add_layer_pose(l, pose);
        }
        // Applied before the events fire, so the called methods find the object in this frame's
        // pose. A state they start with Play shows up in the next step.
        rt.rig.apply(pose);
        fire(events);
    }
};

} // namespace

// Constructors and destructor are defined here, where AnimatorRuntime is a complete type, as the
// owning pointer to it requires.
Animator::Animator() = default;
// Only the controller path is copied. The copy binds to its own object on first use and starts in
// the default states with initial parameter values.
Animator::Animator(const Animator& other) : Behaviour(other), controller(other.controller) {}
Animator::~Animator() = default;

void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller);
    // Clip events find methods by these names, so an event can drive the animator on its own
    // object; renaming one breaks the data that uses it.
    t.method("Play", &Animator::play_action);
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("ResetTrigger", &Animator::ResetTrigger);
    t.method("SetBoolTrue", &Animator::set_bool_true);
    t.method("SetBoolFalse", &Animator::set_bool_false);
}
REGISTER_COMPONENT(Animator);

void Animator::Awake() {
    world().system<AnimatorSystem>().add(*this);
}

// Binding on demand lets parameters be set or states played before the first update. Tracks and
// event methods are resolved against the object as it is at that moment.
detail::AnimatorRuntime& Animator::runtime() const {
    if (!runtime_) {
        runtime_ = std::make_unique<AnimatorRuntime>();
        bind_runtime(*runtime_, *this);
    }
    return *runtime_;
}

namespace {

// Whether `layer` is a layer of the bound controller; logs once when it is not.
bool valid_layer(AnimatorRuntime& rt, const Animator& animator, int layer) {
    if (!rt.controller) {
        return false;
    }
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) {
        rt.log.error(animator.object().name + ": no layer " + std::to_string(layer) + " in " +
                     rt.controller->origin);
        return false;
    }
    return true;
}

// The index of parameter `name` of type `type`, or -1 (logged once).
int parameter_index(AnimatorRuntime& rt, const Animator& animator, const std::string& name,
                    ParameterType type) {
    if (!rt.controller) {
        return -1;
    }
    const auto& parameters = rt.controller->parameters;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        // Name and type must both match: SetBool on a trigger of that name is logged and changes
        // nothing.
        if (parameters[i].name == name && parameters[i].type == type) {
            return static_cast<int>(i);
        }
    }
    // Indexed by the enum's value, so the order must follow that of ParameterType.
    static constexpr const char* kTypeNames[] = {"bool", "float", "trigger"};
    rt.log.error(animator.object().name + ": no " + kTypeNames[static_cast<int>(type)] +
                 " parameter '" + name + "' in " + rt.controller->origin);
    return -1;
}

int state_index(const AnimatorRuntime& rt, std::string_view state, int layer) {
    const auto& states = rt.controller->layers[layer].states;
    const auto it = std::find_if(states.begin(), states.end(),
                                 [&](const detail::State& s) { return s.name == state; });
    return it == states.end() ? -1 : static_cast<int>(it - states.begin());
}

} // namespace

void Animator::Play(std::string_view state, int layer, float normalized_time) {
    AnimatorRuntime& rt = runtime();
    if (!valid_layer(rt, *this, layer)) {
        return;
    }
    // An unknown state is logged and leaves the current one playing.
    const int index = state_index(rt, state, layer);
    if (index < 0) {
        rt.log.error(object().name + ": no state '" + std::string(state) + "' in layer " +
                     std::to_string(layer) + " of " + rt.controller->origin);
        return;
    }
    const float duration = rt.controller->layers[layer].states[index].clip->duration;
    // The start is given as a fraction of the clip: 0.5 of a 2 s clip starts at 1 s. There is no
    // crossfade, a running one is dropped, and the exit hooks run before this returns, even when
    // the state replays itself.
    StateMachine{*this, rt}.cut_to(layer, {index, normalized_time * duration});
}

// A missing state is not logged, so this can be used to probe before Play; a missing layer still
// is.
bool Animator::HasState(std::string_view state, int layer) const {
    AnimatorRuntime& rt = runtime();
    return valid_layer(rt, *this, layer) && state_index(rt, state, layer) >= 0;
}

void Animator::SetBool(const std::string& name, bool value) {
    AnimatorRuntime& rt = runtime();
    if (const int i = parameter_index(rt, *this, name, ParameterType::Bool); i >= 0) {
        rt.parameters[i] = value ? 1.0f : 0.0f;
    }
}

bool Animator::GetBool(const std::string& name) const {
    AnimatorRuntime& rt = runtime();
    const int i = parameter_index(rt, *this, name, ParameterType::Bool);
    // An unknown parameter reads as false.
    return i >= 0 && rt.parameters[i] != 0;
}

void Animator::SetFloat(const std::string& name, float value) {
    AnimatorRuntime& rt = runtime();
    if (const int i = parameter_index(rt, *this, name, ParameterType::Float); i >= 0) {
        rt.parameters[i] = value;
    }
}

float Animator::GetFloat(const std::string& name) const {
    AnimatorRuntime& rt = runtime();
    const int i = parameter_index(rt, *this, name, ParameterType::Float);
    return i >= 0 ? rt.parameters[i] : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
    AnimatorRuntime& rt = runtime();
    if (const int i = parameter_index(rt, *this, name, ParameterType::Trigger); i >= 0) {
        // Stays set until a transition consumes it or ResetTrigger clears it; setting it twice
        // before then counts once.
        rt.parameters[i] = 1;
    }
}

void Animator::ResetTrigger(const std::string& name) {
    AnimatorRuntime& rt = runtime();
    if (const int i = parameter_index(rt, *this, name, ParameterType::Trigger); i >= 0) {
        rt.parameters[i] = 0;
    }
}

void Animator::SetLayerWeight(int layer, float weight) {
    AnimatorRuntime& rt = runtime();
    // A call for the base layer is ignored without a log entry, keeping its weight at 1.
    if (valid_layer(rt, *this, layer) && layer > 0) {
        rt.layers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

float Animator::GetLayerWeight(int layer) const {
    AnimatorRuntime& rt = runtime();
    return valid_layer(rt, *this, layer) ? rt.layers[layer].weight : 0.0f;
}

// Zero when no controller could be bound.
int Animator::GetLayerCount() const {
    return static_cast<int>(runtime().layers.size());
}

void Animator::Update(float dt) {
    AnimatorRuntime& rt = runtime();
    if (rt.controller) {
        StateMachine{*this, rt}.update(dt);
    }
}

std::string Animator::GetCurrentStateName(int layer) const {
    AnimatorRuntime& rt = runtime();
    if (!valid_layer(rt, *this, layer)) {
        return "";
    }
    // During a crossfade this is the state being entered, not the one fading out.
    return rt.controller->layers[layer].states[rt.layers[layer].current.state].name;
}

float Animator::GetNormalizedTime(int layer) const {
    AnimatorRuntime& rt = runtime();
    if (!valid_layer(rt, *this, layer)) {
        return 0;
    }
    // Exceeds 1 after the first pass of a looping clip, and also when a non-looping state stays on
    // past its end.
    return normalized(rt, layer, rt.layers[layer].current);
}

bool Animator::IsInTransition(int layer) const {
    AnimatorRuntime& rt = runtime();
    // True only while a crossfade runs; a cut made by Play or a zero-length transition never shows
    // here.
    return valid_layer(rt, *this, layer) && rt.layers[layer].previous.state >= 0;
}

} // namespace platform
