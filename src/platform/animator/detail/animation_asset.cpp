/*
 * Turns controller and clip JSON into the shared, constant structures that animators play, and
 * samples a track at a given time. A controller is read top down: parameters, then each layer's
 * states with their clips, then its transitions, because conditions and transitions turn names
 * into indices of what has already been read. Errors travel as DataError: or_leave_out drops a
 * single track, event, hook, transition or default state, while other errors climb to the nearest
 * loader. The two loaders log what reaches them and cache the outcome by normalised path for the
 * life of the process, failures included. Sampling relies on the key order and the non-empty key
 * lists enforced during reading.
 */
#include "platform/animator/detail/animation_asset.h"

#include "platform/engine/detail/scene_file.h"
#include "platform/engine/log.h"
#include "platform/engine/members.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace platform::detail {
namespace {

constexpr std::string_view kModule = "animator";

// Runs `read`; a DataError it throws is logged and the item it was reading is left out.
template <class F> void or_leave_out(F read) {
    try {
        // Callers append only after the reader has returned, so a throw leaves no half-filled item
        // in the list. Exceptions other than DataError pass through.
        read();
    } catch (const DataError& e) {
        log_error(kModule, e.what());
    }
}

// The parsed document of an asset file; throws DataError naming the file and line:column.
Json read_document(const std::filesystem::path& file, const std::string& display_name) {
    return platform::detail::read_json_file(file, display_name);
}

// ---- Clips ----

enum class ValueShape { Vector3, Number, Color, Flag, Text };

// One row ties a property name to the channel it drives, the components it writes and the JSON
// shape its keys must have.
struct PropertyName {
    std::string_view name;
    ChannelKind kind;
    std::uint8_t mask;
    ValueShape shape;
};

// Bit 0 of a mask is x or r and bit 3 is a. "alpha" is therefore the colour channel with only bit
// 3 set, and it shares a pose slot with "color" on the same object.
constexpr PropertyName kProperties[] = {
    {"position", ChannelKind::Position, 0b0111, ValueShape::Vector3},
    {"position.x", ChannelKind::Position, 0b0001, ValueShape::Number},
    {"position.y", ChannelKind::Position, 0b0010, ValueShape::Number},
    {"position.z", ChannelKind::Position, 0b0100, ValueShape::Number},
    {"rotation", ChannelKind::Rotation, 0b0111, ValueShape::Vector3},
    {"rotation.x", ChannelKind::Rotation, 0b0001, ValueShape::Number},
    {"rotation.y", ChannelKind::Rotation, 0b0010, ValueShape::Number},
    {"rotation.z", ChannelKind::Rotation, 0b0100, ValueShape::Number},
    {"scale", ChannelKind::Scale, 0b0111, ValueShape::Vector3},
    {"scale.x", ChannelKind::Scale, 0b0001, ValueShape::Number},
    {"scale.y", ChannelKind::Scale, 0b0010, ValueShape::Number},
    {"scale.z", ChannelKind::Scale, 0b0100, ValueShape::Number},
    {"color", ChannelKind::Color, 0b1111, ValueShape::Color},
    {"alpha", ChannelKind::Color, 0b1000, ValueShape::Number},
    {"active", ChannelKind::Active, 0b0001, ValueShape::Flag},
    {"sprite", ChannelKind::Sprite, 0b0001, ValueShape::Text},
};

// Matches the whole name exactly. The reference points into the constant table, so callers may
// keep it. ctx.fail throws, which is why nothing is returned after it.
const PropertyName& property_named(const std::string& name, LoadContext& ctx) {
    for (const auto& p : kProperties) {
        if (p.name == name) {
            return p;
        }
    }
    ctx.fail("unknown property '" + name +
             "' (position, rotation, scale with optional .x .y .z; color, alpha, active, sprite)");
}

void read_key_value(const Json& j, const PropertyName& property, Key& key, LoadContext& ctx) {
    switch (property.shape) {
    case ValueShape::Vector3: {
        Vector3 v{};
        Codec<Vector3>::read(j, v, ctx);
        key.value = Vector4(v, 0);
        break;
    }
    case ValueShape::Number: {
        float v = 0;
        Codec<float>::read(j, v, ctx);
        // The number goes into the component its mask names: 3 for "position.y", mask 0b0010,
        // gives {0, 3, 0, 0}. Blending and writing can then treat it like a full vector.
        for (int i = 0; i < 4; ++i) {
            if (property.mask & (1 << i)) {
                key.value[i] = v;
            }
        }
        break;
    }
    case ValueShape::Color: {
        Color c;
        Codec<Color>::read(j, c, ctx);
        key.value = {c.r, c.g, c.b, c.a};
        break;
    }
    case ValueShape::Flag: {
        bool on = false;
        Codec<bool>::read(j, on, ctx);
        // Flags travel as 1 or 0 in x; the pose code switches the object on when x is above 0.5.
        key.value.x = on ? 1.0f : 0.0f;
        break;
    }
    case ValueShape::Text:
        Codec<std::string>::read(j, key.sprite, ctx);
        break;
    }
}

// Only time and value are required; without the other two, a key moves linearly to the next one.
// The ease shapes that same stretch, and value_at ignores it for a step key.
Key read_key(const Json& j, const PropertyName& property, LoadContext& ctx) {
    expect_members(j, ctx, "a key", {"time", "value", "interpolation", "ease"}, {"time", "value"});
    Key key;
    read_member(j, "time", key.time, ctx);
    {
        MemberScope scope(ctx, "value");
        read_key_value(j["value"], property, key, ctx);
    }
    std::string interpolation = "linear";
    if (read_member(j, "interpolation", interpolation, ctx) && interpolation != "linear") {
        if (interpolation != "step") {
            MemberScope scope(ctx, "interpolation");
            ctx.fail("expected \"linear\" or \"step\"");
        }
        key.interpolation = Interpolation::Step;
    }
    std::string ease;
    if (read_member(j, "ease", ease, ctx)) {
        const auto curve = tween::ease_from_name(ease);
        if (!curve) {
            MemberScope scope(ctx, "ease");
            ctx.fail("unknown ease '" + ease + "'");
        }
        key.ease = *curve;
    }
    // A picture or an active flag cannot be half-way between two keys.
    if (is_discrete(property.kind)) {
        // This comes last so that it overrides an explicit "linear" in the file, without an error.
        key.interpolation = Interpolation::Step;
    }
    return key;
}

// The property is resolved before the keys because it decides how each key's value is read. An
// error in any key rejects the whole track, which read_clip then leaves out.
Track read_track(const Json& j, LoadContext& ctx) {
    expect_members(j, ctx, "a track", {"target", "property", "keys"}, {"property", "keys"});
    Track track;
    read_member(j, "target", track.target, ctx);
    std::string property_name;
    read_member(j, "property", property_name, ctx);
    const PropertyName& property = [&]() -> const PropertyName& {
        MemberScope scope(ctx, "property");
        return property_named(property_name, ctx);
    }();
    track.kind = property.kind;
    track.mask = property.mask;
    for_each_element(j, "keys", ctx, [&](const Json& k, std::size_t) {
        track.keys.push_back(read_key(k, property, ctx));
        // Equal times are allowed and make a jump: from that time on, key_at picks the later of
        // the two keys.
        if (track.keys.size() > 1 &&
            track.keys.back().time < track.keys[track.keys.size() - 2].time) {
            ctx.fail("keys must be in time order");
        }
    });
    // "keys" may be present but empty, and key_at dereferences a key without checking for that.
    if (track.keys.empty()) {
        MemberScope scope(ctx, "keys");
        ctx.fail("a track needs at least one key");
    }
    return track;
}

// The clip's duration must already be known. Both ends are allowed: in a clip of 2 seconds, 0 and
// 2 pass and 2.1 is rejected.
ClipEvent read_event(const Json& j, float duration, LoadContext& ctx) {
    expect_members(j, ctx, "an event", {"time", "method", "argument"}, {"time", "method"});
    ClipEvent event;
    read_member(j, "time", event.time, ctx);
    read_member(j, "method", event.method, ctx);
    if (event.time < 0 || event.time > duration) {
        MemberScope scope(ctx, "time");
        ctx.fail("an event time must lie within the clip's duration");
    }
    // Leaving the argument out keeps it null, which means a call without one. Writing null in the
    // file is an error, as it is neither a number nor a string.
    if (const auto it = j.find("argument"); it != j.end()) {
        if (!it->is_number() && !it->is_string()) {
            MemberScope scope(ctx, "argument");
            ctx.fail("expected a number or a string");
        }
        event.argument = *it;
    }
    return event;
}

// Reads a clip; a bad track or event is logged and left out, anything else throws.
std::shared_ptr<const Clip> read_clip(const Json& j, std::string origin, LoadContext& ctx) {
    expect_members(j, ctx, "a clip", {"duration", "loop", "tracks", "events"}, {"duration"});
    auto clip = std::make_shared<Clip>();
    clip->origin = std::move(origin);
    read_member(j, "duration", clip->duration, ctx);
    // Sampling a looping clip takes the time modulo the duration, so zero can't be let through.
    if (clip->duration <= 0) {
        MemberScope scope(ctx, "duration");
        ctx.fail("the duration must be greater than 0");
    }
    read_member(j, "loop", clip->loop, ctx);
    for_each_element(j, "tracks", ctx, [&](const Json& t, std::size_t) {
        or_leave_out([&] { clip->tracks.push_back(read_track(t, ctx)); });
    });
    for_each_element(j, "events", ctx, [&](const Json& e, std::size_t) {
        or_leave_out([&] { clip->events.push_back(read_event(e, clip->duration, ctx)); });
    });
    // Events may stand in any order in the file, unlike keys. The stable sort keeps events with
    // equal times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
}

// Stands in for a clip that could not be read, so that its state still has a length.
std::shared_ptr<const Clip> placeholder_clip(std::string origin) {
    // Relies on Clip's defaults: one second, not looping, no tracks or events. Such a state passes
    // time but moves nothing.
    auto clip = std::make_shared<Clip>();
    clip->origin = std::move(origin);
    return clip;
}

template <class T> using Cache = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

// A failed read is cached as its placeholder, so states that share a broken file log its error
// once and the file isn't tried again.
std::shared_ptr<const Clip> load_clip_file(const std::filesystem::path& assets,
                                           const std::string& path) {
    static Cache<Clip> cache;
    // Normalising the text lets "a/../b.json" and "b.json" share one entry. The file system isn't
    // consulted, so two links to one file stay separate.
    const std::string key = (assets / path).lexically_normal().string();
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const Clip> clip;
    try {
        LoadContext ctx(path);
        clip = read_clip(read_document(assets / path, path), path, ctx);
    } catch (const DataError& e) {
        log_error(kModule, e.what());
        clip = placeholder_clip(path);
    }
    cache.emplace(key, clip);
    return clip;
}

// ---- Controllers ----

int state_index(const Layer& layer, const std::string& name) {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int state_named(const Layer& layer, const std::string& name, LoadContext& ctx) {
    const int index = state_index(layer, name);
    if (index < 0) {
        ctx.fail("no state '" + name + "' in layer '" + layer.name + "'");
    }
    return index;
}

// The type is read first because it decides whether "default" must be a number or a flag. Flags
// are stored as 1 or 0, so parameters of all types start from one float field.
Parameter read_parameter(const Json& j, LoadContext& ctx) {
    expect_members(j, ctx, "a parameter", {"name", "type", "default"}, {"name", "type"});
    Parameter p;
    read_member(j, "name", p.name, ctx);
    std::string type;
    read_member(j, "type", type, ctx);
    if (type == "float") {
        p.type = ParameterType::Float;
        read_member(j, "default", p.initial, ctx);
    } else if (type == "bool" || type == "trigger") {
        p.type = type == "bool" ? ParameterType::Bool : ParameterType::Trigger;
        bool on = false;
        read_member(j, "default", on, ctx);
        p.initial = on ? 1.0f : 0.0f;
    } else {
        MemberScope scope(ctx, "type");
        ctx.fail("expected \"bool\", \"float\" or \"trigger\"");
    }
    return p;
}

// Resolves the parameter's name to its index, so the controller's parameters must be complete by
// now. The parameter's type then decides which tests are accepted.
Condition read_condition(const Json& j, const Controller& controller, LoadContext& ctx) {
    expect_members(j, ctx, "a condition", {"parameter", "is", "greater", "less"}, {"parameter"});
    std::string name;
    read_member(j, "parameter", name, ctx);
    Condition c;
    const auto found = std::find_if(controller.parameters.begin(), controller.parameters.end(),
                                    [&](const Parameter& p) { return p.name == name; });
    if (found == controller.parameters.end()) {
        ctx.fail("no parameter '" + name + "'");
    }
    c.parameter = static_cast<int>(found - controller.parameters.begin());
    const bool numeric = j.contains("greater") || j.contains("less");
    if (found->type == ParameterType::Float) {
        // Exactly one bound is required, and "is" is refused beside it. A range such as 1 to 5
        // takes two conditions, one "greater" than 1 and one "less" than 5.
        if (!numeric || j.contains("is") || (j.contains("greater") && j.contains("less"))) {
            ctx.fail("a float parameter is tested with one of \"greater\" or \"less\"");
        }
        c.test = j.contains("greater") ? Condition::Test::Greater : Condition::Test::Less;
        read_member(j, c.test == Condition::Test::Greater ? "greater" : "less", c.threshold, ctx);
        return c;
    }
    if (numeric) {
        ctx.fail("'" + name + "' is not a float parameter");
    }
    // A condition that names only a bool or trigger tests that it is set.
    bool expected = true;
    read_member(j, "is", expected, ctx);
    if (found->type == ParameterType::Trigger && !expected) {
        ctx.fail("a trigger is only tested for being set");
    }
    c.test = expected ? Condition::Test::IsTrue : Condition::Test::IsFalse;
    return c;
}

Transition read_transition(const Json& j, const Controller& controller, const Layer& layer,
                           LoadContext& ctx) {
    expect_members(j, ctx, "a transition", {"from", "to", "conditions", "exitTime", "duration"},
                   {"from", "to"});
    Transition t;
    std::string from, to;
    read_member(j, "from", from, ctx);
    read_member(j, "to", to, ctx);
    // "any" leaves the source at -1. The word is taken before state names are looked up, so a
    // state called "any" can't be chosen as a source here.
    if (from != "any") {
        MemberScope scope(ctx, "from");
        t.from = state_named(layer, from, ctx);
    }
    {
        MemberScope scope(ctx, "to");
        t.to = state_named(layer, to, ctx);
    }
    for_each_element(j, "conditions", ctx, [&](const Json& c, std::size_t) {
        t.conditions.push_back(read_condition(c, controller, ctx));
    });
    float exit_time = 0;
    // The optional stays empty when the member is absent, so an exit time of 0 still counts as
    // given in the check at the end.
    if (read_member(j, "exitTime", exit_time, ctx)) {
        t.exit_time = exit_time;
    }
    read_member(j, "duration", t.duration, ctx);
    if (t.duration < 0) {
        MemberScope scope(ctx, "duration");
        ctx.fail("the duration must not be negative");
    }
    // It would be taken again on every frame.
    if (t.conditions.empty() && !t.exit_time) {
        ctx.fail("a transition needs conditions or an exit time");
    }
    return t;
}

State read_state(const Json& j, const std::filesystem::path& assets, LoadContext& ctx) {
    expect_members(j, ctx, "a state", {"name", "clip", "speed", "hooks"}, {"name"});
    State s;
    read_member(j, "name", s.name, ctx);
    read_member(j, "speed", s.speed, ctx);
    // Zero is accepted.
    if (s.speed < 0) {
        MemberScope scope(ctx, "speed");
        ctx.fail("the speed must not be negative");
    }
    const std::string inline_origin = ctx.file() + " (state '" + s.name + "')";
    // No clip gives a placeholder, and a string goes through the shared clip cache, where a broken
    // file also ends as a placeholder. An inline clip has no such fallback: an error outside its
    // tracks and events, such as a bad duration, climbs out and fails the whole controller.
    if (const auto it = j.find("clip"); it == j.end()) {
        s.clip = placeholder_clip(inline_origin);
    } else if (it->is_string()) {
        s.clip = load_clip_file(assets, it->get<std::string>());
    } else {
        MemberScope scope(ctx, "clip");
        s.clip = read_clip(*it, inline_origin, ctx);
    }
    for_each_element(j, "hooks", ctx, [&](const Json& h, std::size_t) {
        std::string name;
        // Reading the name stands outside or_leave_out, so an entry that isn't a string fails the
        // controller, while an unregistered name only loses that hook. Hooks must be registered
        // before the controller is loaded.
        Codec<std::string>::read(h, name, ctx);
        or_leave_out([&] {
            if (!state_hook_exists(name)) {
                ctx.fail("no state hook registered as '" + name + "'");
            }
            s.hooks.push_back(name);
        });
    });
    return s;
}

// States come first because the default and the transitions are stored as indices into them. A bad
// state isn't left out but fails the controller; a bad transition or default costs only itself.
Layer read_layer(const Json& j, std::size_t index, const Controller& controller,
                 const std::filesystem::path& assets, LoadContext& ctx) {
    expect_members(j, ctx, "a layer", {"name", "weight", "default", "states", "transitions"},
                   {"states"});
    Layer layer;
    layer.name = "Layer " + std::to_string(index);
    read_member(j, "name", layer.name, ctx);
    read_member(j, "weight", layer.weight, ctx);
    for_each_element(j, "states", ctx, [&](const Json& s, std::size_t) {
        layer.states.push_back(read_state(s, assets, ctx));
        // The search returns the first state of that name, so a repeat gives itself away: for
        // Idle, Run, Idle the third lookup finds 0 where 2 is expected.
        if (state_index(layer, layer.states.back().name) !=
            static_cast<int>(layer.states.size()) - 1) {
            ctx.fail("the state name '" + layer.states.back().name + "' is used twice");
        }
    });
    // Guarantees that index 0, the default state unless the file names another, exists.
    if (layer.states.empty()) {
        MemberScope scope(ctx, "states");
        ctx.fail("a layer needs at least one state");
    }
    std::string default_state;
    if (read_member(j, "default", default_state, ctx)) {
        MemberScope scope(ctx, "default");
        // An unknown name is logged and the layer starts in its first state.
        or_leave_out([&] { layer.default_state = state_named(layer, default_state, ctx); });
    }
    for_each_element(j, "transitions", ctx, [&](const Json& t, std::size_t) {
        or_leave_out(
            [&] { layer.transitions.push_back(read_transition(t, controller, layer, ctx)); });
    });
    return layer;
}

} // namespace

const Key& key_at(const Track& track, float time) {
    // Finds the first key later than `time` and steps back one. With keys at 0, 1 and 2, time 1
    // gives the key at 1. Before the first key there is nothing to step back to, so the first is
    // used.
    const auto next = std::upper_bound(track.keys.begin(), track.keys.end(), time,
                                       [](float t, const Key& k) { return t < k.time; });
    return next == track.keys.begin() ? *next : *(next - 1);
}

Vector4 value_at(const Track& track, float time) {
    const Key& from = key_at(track, time);
    // Holds the key's own value when it steps, when no key follows, or when `time` isn't past it,
    // which covers times before the first key.
    if (from.interpolation == Interpolation::Step || &from == &track.keys.back() ||
        time <= from.time) {
        return from.value;
    }
    const Key& to = *(&from + 1);
    // The divisor can't be zero: key_at chose the last key at or before `time`, so the next one is
    // strictly later. With linear keys of 10 at 1 s and 20 at 3 s, time 2 gives u = 0.5 and the
    // value 15.
    const float u = tween::ease(from.ease, (time - from.time) / (to.time - from.time));
    return from.value + (to.value - from.value) * u;
}

// Only the controller document is read afresh; clip files it names still come from
// load_clip_file's cache.
std::shared_ptr<const Controller> read_controller(const std::filesystem::path& assets,
                                                  const std::string& path) {
    const Json doc = read_document(assets / path, path);
    LoadContext ctx(path);
    expect_members(doc, ctx, "a controller", {"parameters", "layers"}, {"layers"});
    auto controller = std::make_shared<Controller>();
    controller->origin = path;
    // Parameters must be complete before any layer is read, as conditions look them up in this
    // half-built controller. A bad parameter fails the whole controller.
    for_each_element(doc, "parameters", ctx, [&](const Json& p, std::size_t) {
        controller->parameters.push_back(read_parameter(p, ctx));
    });
    for_each_element(doc, "layers", ctx, [&](const Json& l, std::size_t index) {
        controller->layers.push_back(read_layer(l, index, *controller, assets, ctx));
    });
    if (controller->layers.empty()) {
        MemberScope scope(ctx, "layers");
        ctx.fail("a controller needs at least one layer");
    }
    return controller;
}

std::shared_ptr<const Controller> load_controller(const std::filesystem::path& assets,
                                                  const std::string& path) {
    static Cache<Controller> cache;
    const std::string key = (assets / path).lexically_normal().string();
    if (const auto it = cache.find(key); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const Controller> controller;
    try {
        controller = read_controller(assets, path);
    } catch (const DataError& e) {
        log_error(kModule, e.what());
    }
    // A failure is stored as null. The lookup above tests for the entry, not for its pointer, so a
    // broken controller returns null at once on later calls, without another read or log line.
    cache.emplace(key, controller);
    return controller;
}

} // namespace platform::detail
