/*
 * Simulates sprite particles on the CPU and hands their current state to whoever draws them. Each
 * system joins a per-frame step when it wakes; the step moves the live particles, drops the
 * expired ones and then emits new ones for the time that passed. Continuous emission, bursts and
 * manual emission all end in one spawning routine, which enforces the particle limit and makes the
 * random picks. Settings are checked again on every entry that emits or advances, because the code
 * after it relies on their ranges. Drawing only reads: it applies the lifetime curves and, in
 * Local space, the emitter's transform.
 */
#include "platform/render/particles/particle_system.h"

#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace platform {

void FloatRange::Reflect(Fields<FloatRange>& f) {
    f.field("min", &FloatRange::min).field("max", &FloatRange::max);
}

void ParticleBurst::Reflect(Fields<ParticleBurst>& f) {
    f.field("time", &ParticleBurst::time).field("count", &ParticleBurst::count);
}

void SizeKey::Reflect(Fields<SizeKey>& f) {
    f.field("time", &SizeKey::time).field("value", &SizeKey::value);
}

void ColorKey::Reflect(Fields<ColorKey>& f) {
    f.field("time", &ColorKey::time).field("color", &ColorKey::color);
}

namespace {

// The shortest cycle accepted; a shorter one would repeat many times within one frame.
constexpr float kMinDuration = 0.05f;

// Advances every particle system once per frame, in the order in which they woke up.
class ParticleStep : public FrameHooks {
public:
    explicit ParticleStep(World& world) : world_(world) {}
    void add(ParticleSystem& system) { systems_.emplace_back(&system); }
    void animate() override {
        // Handles whose system is gone test false and are dropped here. Inactive or disabled
        // systems stay listed but are not advanced, so their particles freeze and carry on later.
        std::erase_if(systems_, [](const Handle<ParticleSystem>& s) { return !s; });
        const Time& time = world_.time();
        for (const auto& handle : systems_) {
            if (ParticleSystem* s = handle.get(); s && s->is_active_and_enabled()) {
                s->advance(s->useUnscaledTime ? time.unscaled_delta() : time.delta());
            }
        }
    }

private:
    World& world_;
    std::vector<Handle<ParticleSystem>> systems_;
};

float blend(float a, float b, float t) {
    return a + (b - a) * t;
}
Color blend(const Color& a, const Color& b, float t) {
    return lerp(a, b, t);
}

// The curve through `keys` (sorted by time) at `t`, held flat beyond its ends; `none` if empty.
template <class Key, class V>
V sample(const std::vector<Key>& keys, V Key::*value, float t, V none) {
    if (keys.empty()) {
        return none;
    }
    if (t <= keys.front().time) {
        return keys.front().*value;
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // The first key at or after `t` ends the segment. With keys (0, 1) and (1, 0), t = 0.25
        // gives 1 + (0 - 1) * 0.25 = 0.75. Two keys at one time make a step: the earlier one
        // counts at that exact time, the later one just after it.
        if (t <= keys[i].time) {
            const float span = keys[i].time - keys[i - 1].time;
            return blend(keys[i - 1].*value, keys[i].*value,
                         span > 0 ? (t - keys[i - 1].time) / span : 1.0f);
        }
    }
    return keys.back().*value;
}

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Brings `value` into [low, high]; logs one line naming the object and the field when it was not.
void clamp_setting(const Object& object, std::string_view field, float& value, float low,
                   float high) {
    const float clamped = std::clamp(value, low, high);
    if (clamped == value) {
        return;
    }
    std::ostringstream line;
    line << object.name << ": ParticleSystem " << field << " " << value
         << " is out of range; using " << clamped;
    log_error("particles", line.str());
    // Writing the value back is what keeps the log to one line: the check runs every frame and
    // finds the setting in range the next time.
    value = clamped;
}

// Sorts curve keys by time, logging one line when they were out of order.
template <class Key>
void sort_keys(const Object& object, std::string_view field, std::vector<Key>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        clamp_setting(object, std::string(field) + index_part(i) + ".time", keys[i].time, 0, 1);
    }
    auto by_time = [](const Key& a, const Key& b) { return a.time < b.time; };
    if (!std::is_sorted(keys.begin(), keys.end(), by_time)) {
        log_error("particles", object.name + ": ParticleSystem " + std::string(field) +
                                   " keys are out of time order; sorting them");
        // Stable, so keys that share a time keep their given order and a step in the curve keeps
        // its direction.
        std::stable_sort(keys.begin(), keys.end(), by_time);
    }
}

} // namespace

// These strings are the names that scene files use, so renaming one breaks the scenes that set it.
// The running state in `live_` is not listed.
void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("sprite", &ParticleSystem::sprite)
        .field("sortingLayerName", &ParticleSystem::sortingLayerName)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startRotation", &ParticleSystem::startRotation)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravity", &ParticleSystem::gravity)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("bursts", &ParticleSystem::bursts)
        .field("shape", &ParticleSystem::shape)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("shapeSize", &ParticleSystem::shapeSize)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("sizeOverLifetime", &ParticleSystem::sizeOverLifetime)
        .field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("useUnscaledTime", &ParticleSystem::useUnscaledTime)
        .field("seed", &ParticleSystem::seed);
    t.method("Play", &ParticleSystem::Play);
    t.method("Stop", &ParticleSystem::Stop);
    t.method("Clear", &ParticleSystem::Clear);
    t.method("Emit", &ParticleSystem::Emit);
}
REGISTER_COMPONENT(ParticleSystem);

void ParticleSystem::Awake() {
    // Joined even when it does not play on waking, since a later Play or Emit needs the frame step
    // to move and expire its particles.
    world().system<ParticleStep>().add(*this);
    if (playOnAwake) {
        Play();
    }
}

// Called from Play, Emit and advance, so a setting changed at run time is corrected before it is
// used. A range's min may exceed its max, as pick interpolates either way.
void ParticleSystem::check_settings() {
    const Object& o = object();
    constexpr float kMax = std::numeric_limits<float>::max();
    // Must come before the bursts, whose times are limited to the corrected duration: with a
    // duration of 5, a burst at 7 moves to 5 and fires as the cycle ends.
    clamp_setting(o, "duration", duration, kMinDuration, kMax);
    clamp_setting(o, "startLifetime.min", startLifetime.min, 0, kMax);
    clamp_setting(o, "startLifetime.max", startLifetime.max, 0, kMax);
    clamp_setting(o, "startSize.min", startSize.min, 0, kMax);
    clamp_setting(o, "startSize.max", startSize.max, 0, kMax);
    clamp_setting(o, "emissionRate", emissionRate, 0, kMax);
    clamp_setting(o, "shapeRadius", shapeRadius, 0, kMax);
    clamp_setting(o, "shapeSize.x", shapeSize.x, 0, kMax);
    clamp_setting(o, "shapeSize.y", shapeSize.y, 0, kMax);
    if (maxParticles < 0) {
        log_error("particles", o.name + ": ParticleSystem maxParticles " +
                                   std::to_string(maxParticles) + " is negative; using 0");
        maxParticles = 0;
    }
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        const std::string at = "bursts[" + std::to_string(i) + "]";
        clamp_setting(o, at + ".time", bursts[i].time, 0, duration);
        if (bursts[i].count < 0) {
            log_error("particles", o.name + ": ParticleSystem " + at + ".count " +
                                       std::to_string(bursts[i].count) + " is negative; using 0");
            bursts[i].count = 0;
        }
    }
    sort_keys(o, "sizeOverLifetime", sizeOverLifetime);
    sort_keys(o, "colorOverLifetime", colorOverLifetime);
}

void ParticleSystem::Play() {
    check_settings();
    if (live_.playing) {
        return;
    }
    // Each play repeats the same picks when seeded, so an effect looks the same every time.
    live_.seeded = false;
    live_.playing = true;
    live_.owed = 0;
    live_.cycle_time = 0;
    // The window excludes its lower end, so it has to start below 0 to take in the bursts at time
    // 0.
    fire_bursts(-1, 0);
}

void ParticleSystem::Stop() {
    live_.playing = false;
}

void ParticleSystem::Clear() {
    live_.particles.clear();
}

void ParticleSystem::Emit(int count) {
    check_settings();
    if (count < 0) {
        log_error("particles", object().name + ": ParticleSystem Emit(" + std::to_string(count) +
                                   ") asks for a negative count; nothing emitted");
        return;
    }
    spawn(count);
}

// Living particles move and expire before new ones are emitted. Newborn ones therefore stay at
// their starting point until the next frame, and the places of expired ones are free again under
// maxParticles.
void ParticleSystem::advance(float dt) {
    check_settings();
    Vector3 pull = gravity;
    if (simulationSpace == SimulationSpace::Local) {
        // Gravity pulls in world units; bring it into the emitter's rotated, scaled frame.
        pull = glm::inverse(transform().rotation()) * gravity;
        const Vector3 scale = transform().lossy_scale();
        for (int i = 0; i < 3; ++i) {
            // Drawing multiplies by the scale again, so it is divided out here: a pull of -10 at
            // scale 2 becomes -5 locally and shows as -10. An axis scaled to almost nothing gets
            // no pull, which avoids dividing by zero.
            pull[i] = std::abs(scale[i]) > 1e-6f ? pull[i] / scale[i] : 0.0f;
        }
    }
    for (Particle& p : live_.particles) {
        // Velocity changes first and the new velocity moves the particle: from rest, a pull of -10
        // over 0.1 s gives velocity -1 and a move of -0.1.
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(live_.particles, [](const Particle& p) { return p.age >= p.lifetime; });
    run_cycle(dt);
}

// Splits the frame wherever a cycle ends, so a long frame emits for each part of it. With duration
// 1, cycle time 0.9, rate 10 and dt 0.3, the first pass owes 1 particle for 0.1 s and the second 2
// for the remaining 0.2 s. The minimum duration bounds the number of passes.
void ParticleSystem::run_cycle(float dt) {
    float left = dt;
    while (live_.playing) {
        const float end = live_.cycle_time + left;
        const float up_to = std::min(end, duration);
        live_.owed += emissionRate * (up_to - live_.cycle_time);
        // Only whole particles leave and the fraction carries over; at rate 10 and 60 frames a
        // second, about 0.17 is added each frame, so one leaves roughly every sixth frame.
        const int due = static_cast<int>(live_.owed);
        live_.owed -= static_cast<float>(due);
        spawn(due);
        fire_bursts(live_.cycle_time, up_to);
        // Landing exactly on the end counts as finishing the cycle. A looping system then opens
        // the next one at once, and the pass with no time left fires nothing twice, because its
        // window (0, 0] is empty.
        if (end < duration) {
            live_.cycle_time = end;
            return;
        }
        left = end - duration;
        if (!looping) {
            live_.playing = false;
            return;
        }
        live_.cycle_time = 0;
        // Burst times are at least 0, so this fires the bursts that open a cycle.
        fire_bursts(-1, 0);
    }
}

// The window excludes `after` and includes `up_to`. Neighbouring windows share an edge, so a burst
// lying on it fires once, not twice or never.
void ParticleSystem::fire_bursts(float after, float up_to) {
    for (const ParticleBurst& b : bursts) {
        if (b.time > after && b.time <= up_to) {
            spawn(b.count);
        }
    }
}

// Seeds on the first pick after Play rather than in Play, so the game's random source is touched
// only when a particle needs it. Emit does not reseed; it continues the current sequence.
float ParticleSystem::unit() {
    if (!live_.seeded) {
        live_.random.seed(seed != 0 ? seed : random_source().bits());
        live_.seeded = true;
    }
    return unit_float(static_cast<std::uint32_t>(live_.random()));
}

// Draws a number even when both ends are equal, so fixing one setting does not shift the picks
// that follow it.
float ParticleSystem::pick(const FloatRange& range) {
    return range.min + (range.max - range.min) * unit();
}

void ParticleSystem::spawn(int count) {
    // Negative when maxParticles was lowered below the live count; the loop then does not run, and
    // the particles already alive are kept.
    const int room = maxParticles - particleCount();
    const int n = std::min(count, room);
    const Transform& t = transform();
    const bool local = simulationSpace == SimulationSpace::Local;
    // The order and number of picks decide how a seeded effect looks: the shape's two (none for
    // Point), then angle, speed, lifetime, size and rotation. Adding or reordering picks changes
    // every seeded effect.
    for (int i = 0; i < n; ++i) {
        Vector3 offset{0, 0, 0};
        if (shape == ParticleShape::Circle) {
            // The square root spreads the points evenly over the disc, not bunched at its centre.
            const float radius = shapeRadius * std::sqrt(unit());
            const float around = glm::two_pi<float>() * unit();
            offset = {radius * std::cos(around), radius * std::sin(around), 0};
        } else if (shape == ParticleShape::Box) {
            offset = {(unit() - 0.5f) * shapeSize.x, (unit() - 0.5f) * shapeSize.y, 0};
        }
        // An angle of 30 gives turns around zero of up to 15 degrees either way; a turn of 0
        // points along +y, and a positive one leans towards -x.
        const float turn = glm::radians((unit() - 0.5f) * shapeAngle);
        const Vector3 direction{-std::sin(turn), std::cos(turn), 0};
        Particle p;
        p.velocity = direction * pick(startSpeed);
        p.position = offset;
        if (!local) {
            p.position = t.transform_point(offset);
            // Only the rotation is applied, so the emitter's scale moves the starting point but
            // does not change the speed.
            p.velocity = t.rotation() * p.velocity;
        }
        p.age = 0;
        p.lifetime = pick(startLifetime);
        p.size = pick(startSize);
        p.rotation = pick(startRotation);
        p.color = startColor;
        // A particle without a lifetime is dropped, since drawing divides by it. The test follows
        // the picks, so the random sequence advances all the same.
        if (p.lifetime > 0) {
            live_.particles.push_back(p);
        }
    }
}

std::vector<DrawnParticle> ParticleSystem::drawn_particles() const {
    std::vector<DrawnParticle> drawn;
    drawn.reserve(live_.particles.size());
    const bool local = simulationSpace == SimulationSpace::Local;
    for (const Particle& p : live_.particles) {
        const float life = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Local positions are transformed on each call, so the particles follow the emitter as it
        // moves. An empty curve multiplies by 1 or by white, leaving the start value as it is.
        drawn.push_back({local ? transform().transform_point(p.position) : p.position,
                         p.size * sample(sizeOverLifetime, &SizeKey::value, life, 1.0f),
                         multiply(p.color, sample(colorOverLifetime, &ColorKey::color, life,
                                                  Color{1, 1, 1, 1})),
                         p.rotation});
    }
    return drawn;
}

} // namespace platform
