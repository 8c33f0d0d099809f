// Binding clip tracks to the animated tree, blending layer poses and writing them out.
#include "platform/animator/detail/animator_runtime.h"
#include "platform/engine/animatable.h"
#include "platform/engine/log.h"

#include <cmath>

namespace platform::detail {
namespace {

// Returns the first component, in the object's order, that implements Animatable, or null. It
// hands back the Component rather than the interface because a channel keeps a Handle<Component>;
// apply casts it back on each use.
Component* find_animatable(const Object& object) {
    for (const auto& c : object.components()) {
        if (dynamic_cast<Animatable*>(c.get())) {
            return c.get();
        }
    }
    return nullptr;
}

Vector4 to_vector(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// `current` with the components of `sample` written over it.
Vector4 overwrite(Vector4 current, const Sample& sample) {
    for (int i = 0; i < 4; ++i) {
        if (sample.mask & (1 << i)) {
            current[i] = sample.value[i];
        }
    }
    return current;
}

} // namespace

// The insertion succeeds only the first time this exact text is seen, so a repeated problem costs
// one log line per LogOnce.
void LogOnce::error(const std::string& message) {
    if (seen_.insert(message).second) {
        log_error("animator", message);
    }
}

// Gives one entry per track, in track order, so that add can walk the clip and this list by the
// same index. A track that can't be bound gets -1 instead of being skipped, which would shift the
// entries after it.
std::vector<int> PoseRig::bind(const Clip& clip, Object& root, LogOnce& log) {
    std::vector<int> tracks;
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const Track& track = clip.tracks[i];
        const std::string where =
            root.name + ": " + clip.origin + ": tracks[" + std::to_string(i) + "]: ";
        Transform* target = root.transform().find(track.target);
        if (!target) {
            log.error(where + "no object '" + track.target + "' below '" + root.name + "'");
            tracks.push_back(-1);
            continue;
        }
        Component* animatable = nullptr;
        if (track.kind == ChannelKind::Color || track.kind == ChannelKind::Sprite) {
            animatable = find_animatable(target->object());
            if (!animatable) {
                log.error(where + "'" + target->object().name +
                          "' has no sprite or image to colour or change");
                tracks.push_back(-1);
                continue;
            }
        }
        tracks.push_back(channel_for(target->object(), track.kind, animatable));
    }
    return tracks;
}

// Channels are shared by object and kind, not by component: "position.x" in one clip and
// "position" in another get the same index, so their samples meet in one pose slot. A new channel
// records the object's present value as its rest pose; later binds reuse that record and don't
// refresh it.
int PoseRig::channel_for(Object& target, ChannelKind kind, Component* animatable) {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        if (channels_[i].target == &target && channels_[i].kind == kind) {
            return static_cast<int>(i);
        }
    }
    Channel channel;
    channel.target = Handle<Object>(&target);
    channel.kind = kind;
    channel.animatable = Handle<Component>(animatable);
    // The pose a partly weighted layer blends from where no layer below it animates.
    const Transform& t = target.transform();
    switch (kind) {
    case ChannelKind::Position:
        channel.rest = Vector4(t.local_position(), 0);
        break;
    case ChannelKind::Rotation:
        channel.rest = Vector4(t.local_euler_angles(), 0);
        break;
    case ChannelKind::Scale:
        channel.rest = Vector4(t.local_scale(), 0);
        break;
    case ChannelKind::Color:
        // The cast result is used unchecked because bind passes a colour track on only once it has
        // found an animatable component.
        channel.rest = to_vector(dynamic_cast<Animatable*>(animatable)->animated_color());
        break;
    case ChannelKind::Active:
        channel.rest.x = target.active_self() ? 1.0f : 0.0f;
        break;
    // A sprite has no numbers to rest on, and blend returns for discrete kinds before it reads the
    // rest pose.
    case ChannelKind::Sprite:
        break;
    }
    channels_.push_back(std::move(channel));
    return static_cast<int>(channels_.size()) - 1;
}

// The pose needs a slot for each channel, so it must be sized after the clips are bound.
void PoseRig::add(Pose& pose, const Clip& clip, const std::vector<int>& tracks, float time,
                  float weight) const {
    // With a duration of 2, time 5 samples a looping clip at 1 and a clamped one at 2. A looping
    // clip at exactly 2 is back at 0.
    const float at = clip.loop ? std::fmod(time, clip.duration) : std::min(time, clip.duration);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        if (tracks[i] < 0) {
            continue;
        }
        const Track& track = clip.tracks[i];
        Sample sample{value_at(track, at), track.mask, nullptr};
        if (track.kind == ChannelKind::Sprite) {
            // Only the address is stored, so the clip must outlive the pose that refers to its
            // key.
            sample.sprite = &key_at(track, at).sprite;
        }
        blend(pose[tracks[i]], sample, weight, channels_[tracks[i]]);
    }
}

// Slots with an empty mask are passed over, so a layer leaves alone whatever it doesn't animate.
// Both poses are indexed by channel and need the same full size.
void PoseRig::merge(Pose& into, const Pose& layer, float weight) const {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        if (layer[c].mask) {
            blend(into[c], layer[c], weight, channels_[c]);
        }
    }
}

void PoseRig::blend(Sample& into, const Sample& from, float weight, const Channel& channel) const {
    if (weight <= 0) {
        return;
    }
    const bool discrete = is_discrete(channel.kind);
    // A picture or an active flag switches over once the newer value has half the weight.
    if (weight >= 1 || (discrete && weight >= 0.5f)) {
        into.value = overwrite(into.value, from);
        into.mask |= from.mask;
        if (from.sprite) {
            into.sprite = from.sprite;
        }
        return;
    }
    // Below half weight the older value stays and the mask isn't set, so apply leaves the object
    // alone if nothing else wrote this channel.
    if (discrete) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        if (!(from.mask & (1 << i))) {
            continue;
        }
        // A component nobody has written yet starts from the rest pose. With a base of 10, a
        // sample of 20 and a weight of 0.25, the position becomes 10 + 10 * 0.25 = 12.5.
        const float base = (into.mask & (1 << i)) ? into.value[i] : channel.rest[i];
        const float change = channel.kind == ChannelKind::Rotation
                                 ? signed_angle(from.value[i] - base)
                                 : from.value[i] - base;
        into.value[i] = base + change * weight;
    }
    into.mask |= from.mask;
}

// Writes only the masked components over the object's current values, so a "position.y" track
// leaves x and z to other code. A channel whose object is gone is skipped.
void PoseRig::apply(const Pose& pose) {
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        const Sample& sample = pose[c];
        Channel& channel = channels_[c];
        Object* target = channel.target.get();
        if (!sample.mask || !target) {
            continue;
        }
        Transform& t = target->transform();
        auto* animatable = dynamic_cast<Animatable*>(channel.animatable.get());
        switch (channel.kind) {
        case ChannelKind::Position:
            t.set_local_position(Vector3(overwrite(Vector4(t.local_position(), 0), sample)));
            break;
        case ChannelKind::Rotation:
            t.set_local_euler_angles(
                Vector3(overwrite(Vector4(t.local_euler_angles(), 0), sample)));
            break;
        case ChannelKind::Scale:
            t.set_local_scale(Vector3(overwrite(Vector4(t.local_scale(), 0), sample)));
            break;
        case ChannelKind::Color:
            if (animatable) {
                const Vector4 v = overwrite(to_vector(animatable->animated_color()), sample);
                animatable->set_animated_color({v.x, v.y, v.z, v.w});
            }
            break;
        case ChannelKind::Active:
            // Calls set_active only on a real change, not on each frame that the track plays.
            if (const bool on = sample.value.x > 0.5f; target->active_self() != on) {
                target->set_active(on);
            }
            break;
        case ChannelKind::Sprite:
            // The comparison is with the last sprite this channel set, not with what the component
            // shows, so a picture set by other code stays until the track moves to a different
            // name.
            if (animatable && sample.sprite && *sample.sprite != channel.shown_sprite) {
                channel.shown_sprite = *sample.sprite;
                animatable->set_animated_sprite(channel.shown_sprite);
            }
            break;
        }
    }
}

} // namespace platform::detail
