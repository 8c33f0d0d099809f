// The state of one animator: its bound controller, parameter values, playing states, and the
// channels its clips write on the object tree.
#pragma once

#include "platform/animator/animator.h"
#include "platform/animator/detail/animation_asset.h"
#include "platform/engine/handle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::detail {

// Logs each distinct message once, so that a bad call made every frame shows up one time.
class LogOnce {
public:
    void error(const std::string& message);

private:
    std::set<std::string, std::less<>> seen_;
};

// One animated property of one object, with the value it had when the animator bound to it.
struct Channel {
    Handle<Object> target;
    ChannelKind kind = ChannelKind::Position;
    // The Animatable that colour and sprite channels write through.
    Handle<Component> animatable;
    Vector4 rest{0, 0, 0, 0};
    // The last picture shown, so an unchanged sprite is not set again every frame.
    std::string shown_sprite;
};

// A channel's value while layers are blended; components outside `mask` are not set.
struct Sample {
    Vector4 value{0, 0, 0, 0};
    std::uint8_t mask = 0;
    const std::string* sprite = nullptr;
};

using Pose = std::vector<Sample>;

// The channels an animator writes, and how clips are sampled into them and applied.
class PoseRig {
public:
    // Channel indices for each track of `clip` on the tree of `root`, -1 for a track that
    // cannot be bound (logged once).
    std::vector<int> bind(const Clip& clip, Object& root, LogOnce& log);
    // An empty pose for these channels.
    Pose empty_pose() const { return Pose(channels_.size()); }
    // Blends `clip` at `time` seconds of state time into `pose` with weight 0..1.
    void add(Pose& pose, const Clip& clip, const std::vector<int>& tracks, float time,
             float weight) const;
    // Blends a layer's pose over the pose of the layers below it.
    void merge(Pose& into, const Pose& layer, float weight) const;
    // Writes every set component of `pose` to the objects.
    void apply(const Pose& pose);

private:
    int channel_for(Object& target, ChannelKind kind, Component* animatable);
    void blend(Sample& into, const Sample& from, float weight, const Channel& channel) const;

    std::vector<Channel> channels_;
};

// A state of the controller as bound to one animator's object.
struct BoundState {
    std::vector<int> tracks;
    // Per event: whether some component of the object has its method.
    std::vector<bool> events;
    std::vector<std::unique_ptr<StateMachineHook>> hooks;
};

struct PlayingState {
    int state = -1;
    // Seconds of state time since the state started, growing past the clip's end.
    float time = 0;
    // Not yet advanced: events at exactly the start time still fire.
    bool fresh = true;
};

struct LayerRun {
    PlayingState current;
    // The state being faded out; state -1 when not crossfading.
    PlayingState previous;
    float fade_elapsed = 0;
    float fade_duration = 0;
    float weight = 1;
    std::vector<BoundState> states;
};

struct AnimatorRuntime {
    // Null when there is nothing to play (no controller, or a broken one).
    std::shared_ptr<const Controller> controller;
    std::vector<float> parameters;
    std::vector<LayerRun> layers;
    PoseRig rig;
    LogOnce log;
};

} // namespace platform::detail
