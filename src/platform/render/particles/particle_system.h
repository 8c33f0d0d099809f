// Particle effects: an emitter component whose particles the scene renderer draws as camera-
// facing quads of one sprite, sorted among the sprites by the emitter's layer and order.
//
// A splash in a scene file:
//     {"type": "ParticleSystem", "sprite": "sprites/common/white_circle.svg",
//      "sortingLayerName": "Toppings", "looping": false, "emissionRate": 0,
//      "bursts": [{"time": 0, "count": 12}], "startSpeed": {"min": 1, "max": 2},
//      "shape": "Circle", "shapeRadius": 0.2, "shapeAngle": 120, "gravity": [0, -9.8, 0],
//      "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}
//
// Emission model: while playing, a cycle of `duration` seconds runs (repeating when `looping`);
// `emissionRate` particles a second leave during it and each burst fires when the cycle reaches
// its time (time 0 fires on Play and at the start of every repeat). A particle starts at a point
// of `shape` in the emitter's x-y plane and flies along the emitter's +y turned by a random angle
// within ±shapeAngle/2 about the emitter's z (360 sprays every way), at `startSpeed`, pulled by
// `gravity`. Its size and colour are the start values times the curves at its age / lifetime.
// Gravity always pulls in world units. Shape sizes and speeds are in the emitter's frame in Local
// space (its rotation and scale apply to the whole effect as it moves); in World space the shape
// follows the emitter's transform when a particle is born, and speeds are world units.
#pragma once

#include "platform/engine/reflection.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace platform {

// A value picked uniformly between `min` and `max` for each particle.
struct FloatRange {
    float min = 0;
    float max = 0;
    static void Reflect(Fields<FloatRange>& f);
};

// `count` particles emitted at once when the cycle reaches `time` seconds.
struct ParticleBurst {
    float time = 0;
    int count = 0;
    static void Reflect(Fields<ParticleBurst>& f);
};

// A size multiplier at a point of a particle's life (`time` 0 at birth, 1 at death).
struct SizeKey {
    float time = 0;
    float value = 1;
    static void Reflect(Fields<SizeKey>& f);
};

// A colour multiplier at a point of a particle's life (`time` 0 at birth, 1 at death).
struct ColorKey {
    float time = 0;
    Color color;
    static void Reflect(Fields<ColorKey>& f);
};

// Where new particles appear, relative to the emitter.
enum class ParticleShape {
    Point,  // at the emitter's origin
    Circle, // anywhere in a disc of `shapeRadius`
    Box,    // anywhere in a rectangle of `shapeSize`, centred on the origin
};
template <> struct EnumNames<ParticleShape> {
    static constexpr std::pair<ParticleShape, const char*> names[] = {
        {ParticleShape::Point, "Point"},
        {ParticleShape::Circle, "Circle"},
        {ParticleShape::Box, "Box"}};
};

// Whether live particles follow the emitter (Local) or stay where they were left (World).
enum class SimulationSpace { Local, World };
template <> struct EnumNames<SimulationSpace> {
    static constexpr std::pair<SimulationSpace, const char*> names[] = {
        {SimulationSpace::Local, "Local"}, {SimulationSpace::World, "World"}};
};

// One live particle as it is drawn this frame.
struct DrawnParticle {
    Vector3 position; // world position of the quad's centre
    float size;       // quad width in world units (the height keeps the sprite's aspect)
    Color color;
    float rotation; // degrees about the camera's view axis
};

// An emitter of small sprite particles (drips, flakes, splashes, sparkles). It advances once a
// frame after the tweens, by game time (or real time with `useUnscaledTime`), and only while
// active and enabled. Out-of-range settings are logged once, naming the object, and clamped.
class ParticleSystem : public Behaviour {
public:
    // Path below assets/ of the picture of every particle; empty draws solid squares.
    std::string sprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Length of one emission cycle in seconds.
    float duration = 5;
    // Whether the cycle repeats until Stop.
    bool looping = true;
    // Whether it starts playing when its object wakes.
    bool playOnAwake = true;
    FloatRange startLifetime{1, 1};
    FloatRange startSpeed{1, 1};
    FloatRange startSize{0.1f, 0.1f};
    // Degrees about the view axis.
    FloatRange startRotation{0, 0};
    Color startColor;
    // Acceleration in world units per second squared.
    Vector3 gravity{0, 0, 0};
    // Particles a second while playing.
    float emissionRate = 10;
    std::vector<ParticleBurst> bursts;
    ParticleShape shape = ParticleShape::Point;
    float shapeRadius = 0.5f;
    Vector2 shapeSize{1, 1};
    // Full width in degrees of the fan of directions around the emitter's +y.
    float shapeAngle = 30;
    // Empty: the size stays the start size.
    std::vector<SizeKey> sizeOverLifetime;
    // Empty: the colour stays the start colour.
    std::vector<ColorKey> colorOverLifetime;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    // Live particles at most; emission beyond it is dropped.
    int maxParticles = 200;
    bool useUnscaledTime = false;
    // Seed of the random picks, so an effect repeats exactly; 0 draws one from the game's random
    // source.
    std::uint32_t seed = 0;

    // Starts the emission cycle (its time-0 bursts fire now); nothing when already playing.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emits `count` particles now, playing or not.
    void Emit(int count);
    // Whether it is emitting: played, not stopped and, unless looping, within its duration.
    bool isPlaying() const { return live_.playing; }
    // Live particles.
    int particleCount() const { return static_cast<int>(live_.particles.size()); }
    // The live particles as they are drawn now, oldest first.
    std::vector<DrawnParticle> drawn_particles() const;

    // Advances emission and every particle by `dt` seconds (the frame step calls this).
    void advance(float dt);

    void Awake() override;
    static void Reflect(TypeBuilder<ParticleSystem>& t);

private:
    struct Particle {
        Vector3 position; // in the simulation space
        Vector3 velocity;
        float age;
        float lifetime;
        float size;
        float rotation;
        Color color;
    };
    // What runs while playing. A copy (instantiation) starts fresh: it takes the settings only.
    struct Live {
        std::vector<Particle> particles;
        std::mt19937 random;
        bool seeded = false;
        bool playing = false;
        float cycle_time = 0;
        // Fraction of a particle owed by the emission rate.
        float owed = 0;
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) = delete;
    };
    void check_settings();
    void run_cycle(float dt);
    void fire_bursts(float after, float up_to);
    void spawn(int count);
    float pick(const FloatRange& range);
    float unit();

    Live live_;
};

} // namespace platform
