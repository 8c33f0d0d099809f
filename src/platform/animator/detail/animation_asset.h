// Clips and controllers as read from their files: checked once, cached by path, never changed.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/reflection.h"
#include "platform/tween/ease.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::detail {

// What a track changes. Vector kinds carry up to four components (x y z, or r g b a).
enum class ChannelKind { Position, Rotation, Scale, Color, Active, Sprite };

// Whether a kind takes whole values (active flag, sprite) rather than blendable numbers.
inline bool is_discrete(ChannelKind kind) {
    return kind == ChannelKind::Active || kind == ChannelKind::Sprite;
}

enum class Interpolation { Linear, Step };

struct Key {
    float time = 0;
    // Laid out in the channel's components: "position.y" keeps its number in value.y.
    Vector4 value{0, 0, 0, 0};
    std::string sprite;
    // How the value moves from this key to the next one.
    Interpolation interpolation = Interpolation::Linear;
    tween::Ease ease = tween::Ease::Linear;
};

struct Track {
    // A descendant path of the animated object ("Head/Eyes"), "" for the object itself.
    std::string target;
    ChannelKind kind = ChannelKind::Position;
    // Which components of the channel the track writes (bit 0 = x or r ... bit 3 = a).
    std::uint8_t mask = 0;
    // In time order; never empty.
    std::vector<Key> keys;
};

struct ClipEvent {
    float time = 0;
    std::string method;
    // Null when the method is called without an argument.
    Json argument;
};

struct Clip {
    // The file, or the controller and state for a clip written inline; used in messages.
    std::string origin;
    float duration = 1;
    bool loop = false;
    std::vector<Track> tracks;
    // In time order.
    std::vector<ClipEvent> events;
};

// The key in effect at `time` seconds: the last one at or before it, else the first.
const Key& key_at(const Track& track, float time);
// The track's value at `time` seconds, interpolated between keys and held beyond the ends.
Vector4 value_at(const Track& track, float time);

enum class ParameterType { Bool, Float, Trigger };

struct Parameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    // The starting value: 0 or 1 for bools and triggers.
    float initial = 0;
};

struct Condition {
    enum class Test { IsTrue, IsFalse, Greater, Less };
    int parameter = 0;
    Test test = Test::IsTrue;
    float threshold = 0;
};

struct Transition {
    // A state index of the layer, or -1 for any state.
    int from = -1;
    int to = 0;
    std::vector<Condition> conditions;
    // Normalised time of the source state from which the transition may be taken.
    std::optional<float> exit_time;
    // Crossfade seconds; 0 cuts.
    float duration = 0;
};

struct State {
    std::string name;
    // Never null: a missing or broken clip file leaves an empty placeholder clip.
    std::shared_ptr<const Clip> clip;
    float speed = 1;
    // Registered state hook names, each checked at load.
    std::vector<std::string> hooks;
};

struct Layer {
    std::string name;
    float weight = 1;
    int default_state = 0;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

struct Controller {
    std::string origin;
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
};

// The controller at `file` (shown in messages as `display_name`), or null after one logged error.
// Parsed once per process; a broken file is reported once and stays broken.
std::shared_ptr<const Controller> load_controller(const std::filesystem::path& assets,
                                                  const std::string& display_name);

// Reads the controller at `path` afresh, past the cache; throws DataError naming the file.
std::shared_ptr<const Controller> read_controller(const std::filesystem::path& assets,
                                                  const std::string& path);

// Whether a state hook of this name is registered.
bool state_hook_exists(std::string_view name);

} // namespace platform::detail
