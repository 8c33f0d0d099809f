/*
 * Checks particle emitters from their settings to the pixels they draw. ParticleSystemTest builds
 * quiet emitters in a small world, and its tests move them on in two ways: advance() steps one
 * emitter by a chosen time, while world.frames() goes through the world's clock and the active and
 * enabled states. Results are read back as particle counts or through drawn_particles().
 * ParticleDrawing renders a world with a camera instead and looks at pixels and draw statistics.
 */
#include "platform/engine/action_list.h"
#include "platform/render/particles/particle_system.h"
#include "platform/render/render_test_support.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/sprite_renderer.h"
#include "test_world.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A world stepping 0.1 s a frame, with emitters configured before they wake.
class ParticleSystemTest : public testing::Test {
protected:
    // An emitter that lives long, flies nowhere and does nothing until told, then `setup`.
    ParticleSystem& emitter(const std::function<void(ParticleSystem&)>& setup = {},
                            const std::string& name = "Emitter") {
        // The object is switched off before the component is added, so that the component wakes
        // only after its settings are in place. playOnAwake in particular has to be set by then to
        // have its effect.
        Object& o = world->create_object(name);
        o.set_active(false);
        auto* ps = o.add_component<ParticleSystem>();
        // Quiet defaults: with no rate and no play on waking, a test counts only the particles it
        // asks for, and a lifetime of 100 s outlasts the time the tests step through. setup runs
        // afterwards and can override any of them.
        ps->playOnAwake = false;
        ps->emissionRate = 0;
        ps->startLifetime = {100, 100};
        ps->startSpeed = {0, 0};
        ps->seed = 7;
        if (setup) {
            setup(*ps);
        }
        o.set_active(true);
        return *ps;
    }
    // gtest makes a new fixture for each test, so objects and clock changes do not carry over from
    // one to the next.
    TestWorld world;
};

// At 20 a second and 0.1 s a frame, two particles come each frame: 10 after 5 frames and 40 after
// 20. The margin of 1 allows for rounding where an emission falls on a frame's edge.
TEST_F(ParticleSystemTest, EmissionRateEmitsThatManyParticlesASecond) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) {
        p.emissionRate = 20;
        p.playOnAwake = true;
    });
    EXPECT_TRUE(ps.isPlaying());
    world.frames(5);
    EXPECT_NEAR(ps.particleCount(), 10, 1);
    world.frames(15);
    EXPECT_NEAR(ps.particleCount(), 40, 1);
}

// Time runs 0, 0.4, 0.6, 1.1 through loops of 1 s. The count goes 5, 5, 8 as the 0.5 s burst is
// passed, then 13 as the second loop starts; that loop's own second burst is not due until 1.5 s.
TEST_F(ParticleSystemTest, BurstsFireAtTheirTimeInEveryLoop) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) {
        p.duration = 1;
        p.bursts = {{0, 5}, {0.5f, 3}};
    });
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 5) << "the time-0 burst fires on Play";
    ps.advance(0.4f);
    EXPECT_EQ(ps.particleCount(), 5);
    ps.advance(0.2f);
    EXPECT_EQ(ps.particleCount(), 8);
    ps.advance(0.5f);
    EXPECT_EQ(ps.particleCount(), 13) << "the next loop opens with the time-0 burst";
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 13) << "playing again while playing changes nothing";
}

// The two steps reach 1.2 s, but emission counts only up to the duration of 1 s: 5 from the burst
// and 10 from the rate, not 12. Live particles stay after the end, so playing again adds its burst
// of 5 to them.
TEST_F(ParticleSystemTest, WithoutLoopingEmissionEndsAfterItsDuration) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) {
        p.duration = 1;
        p.looping = false;
        p.emissionRate = 10;
        p.bursts = {{0, 5}};
    });
    ps.Play();
    ps.advance(0.6f);
    ps.advance(0.6f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 15, 1);
    const int count = ps.particleCount();
    ps.advance(1.0f);
    EXPECT_EQ(ps.particleCount(), count);
    ps.Play();
    EXPECT_EQ(ps.particleCount(), count + 5) << "a finished effect plays again from its start";
}

// Emit takes 40 of the 50 places, so the burst of 30 can add only 10. The rate then adds nothing,
// because no particle dies within the second to free a place.
TEST_F(ParticleSystemTest, MaxParticlesCapsEveryWayOfEmitting) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) {
        p.maxParticles = 50;
        p.emissionRate = 100;
        p.bursts = {{0, 30}};
    });
    ps.Emit(40);
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 50);
    ps.advance(1);
    EXPECT_EQ(ps.particleCount(), 50);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) { p.startLifetime = {0.5f, 0.5f}; });
    ps.Emit(3);
    ps.advance(0.4f);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.advance(0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
}

// About five particles are born in the first 0.5 s, each living 1 s. After 0.3 s more the oldest
// is at most 0.8 s old, so the count holds; another 0.8 s puts even the youngest past 1 s.
TEST_F(ParticleSystemTest, StopLetsLiveParticlesFinish) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) {
        p.startLifetime = {1, 1};
        p.emissionRate = 10;
    });
    ps.Play();
    ps.advance(0.5f);
    ps.Stop();
    EXPECT_FALSE(ps.isPlaying());
    const int count = ps.particleCount();
    EXPECT_GT(count, 0);
    ps.advance(0.3f);
    EXPECT_EQ(ps.particleCount(), count) << "no new particles, none old enough to die";
    ps.advance(0.8f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitAndClearWorkWhetherPlayingOrNot) {
    ParticleSystem& ps = emitter();
    ps.Emit(7);
    EXPECT_EQ(ps.particleCount(), 7);
    EXPECT_FALSE(ps.isPlaying());
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ActionListsCallItsMethodsByName) {
    ParticleSystem& ps = emitter();
    ActionList list;
    // Each call gives a target object, an empty component name, a method name and its arguments;
    // only Emit needs one, the count. Play adds nothing to the four, as this emitter has no rate.
    list.calls = {{&ps.object(), "", "Emit", {Json(4), {}}}, {&ps.object(), "", "Play", {}}};
    list.Invoke();
    EXPECT_EQ(ps.particleCount(), 4);
    EXPECT_TRUE(ps.isPlaying());
    // Stop alone would leave the four particles alive, so Clear is needed for the count to reach
    // 0.
    list.calls = {{&ps.object(), "", "Stop", {}}, {&ps.object(), "", "Clear", {}}};
    list.Invoke();
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
}

struct OverLifetimeCase {
    const char* name;
    float age; // fraction of the lifetime
    bool curves;
    float size;
    Color color;
};

// Joins the shared fixture to a case parameter, so every case runs on a world of its own.
class OverLifetime : public ParticleSystemTest,
                     public testing::WithParamInterface<OverLifetimeCase> {};

TEST_P(OverLifetime, SizeAndColourFollowTheirKeys) {
    const OverLifetimeCase& c = GetParam();
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
        p.startLifetime = {2, 2};
        p.startSize = {2, 2};
        p.startColor = {1, 1, 0, 1};
        if (c.curves) {
            p.sizeOverLifetime = {{0, 1}, {0.5f, 0.5f}, {1, 0}};
            p.colorOverLifetime = {{0.5f, {1, 1, 1, 1}}, {1, {1, 0, 0, 0}}};
        }
    });
    ps.Emit(1);
    // The lifetime is 2 s, so a fraction of 0.75 becomes a step of 1.5 s.
    ps.advance(c.age * 2);
    const auto drawn = ps.drawn_particles();
    ASSERT_THAT(drawn, SizeIs(1));
    EXPECT_NEAR(drawn[0].size, c.size, 1e-4f);
    EXPECT_NEAR(drawn[0].color.r, c.color.r, 1e-4f);
    EXPECT_NEAR(drawn[0].color.g, c.color.g, 1e-4f);
    EXPECT_NEAR(drawn[0].color.b, c.color.b, 1e-4f);
    EXPECT_NEAR(drawn[0].color.a, c.color.a, 1e-4f);
}

// Keys multiply the start values and are blended linearly. At 0.75, halfway between the last two
// keys, size is 0.25 times 2, or 0.5, and the colour (1, 0.5, 0.5, 0.5) times yellow gives (1,
// 0.5, 0, 0.5). Before the first colour key its white applies, which leaves yellow unchanged.
INSTANTIATE_TEST_SUITE_P(
    Keys, OverLifetime,
    testing::Values(OverLifetimeCase{"Birth", 0, true, 2, {1, 1, 0, 1}},
                    OverLifetimeCase{"BeforeTheFirstColourKey", 0.25f, true, 1.5f, {1, 1, 0, 1}},
                    OverLifetimeCase{"BetweenKeys", 0.75f, true, 0.5f, {1, 0.5f, 0, 0.5f}},
                    OverLifetimeCase{"NoKeysKeepTheStartValues", 0.75f, false, 2, {1, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SpaceCase {
    const char* name;
    SimulationSpace space;
    // World x of a particle born at 0 after its emitter has moved to 3.
    float x_after_move;
};

class Spaces : public ParticleSystemTest, public testing::WithParamInterface<SpaceCase> {};

// drawn_particles() gives world positions in both spaces, so a Local particle moves with the
// emitter to 3 and a World one stays at 0.
TEST_P(Spaces, LocalParticlesFollowTheEmitterWorldOnesStay) {
    const SimulationSpace space = GetParam().space;
    ParticleSystem& ps = emitter([&](ParticleSystem& p) { p.simulationSpace = space; });
    ps.Emit(1);
    ps.transform().set_position({3, 0, 0});
    ps.advance(0.1f);
    EXPECT_NEAR(ps.drawn_particles().at(0).position.x, GetParam().x_after_move, 1e-5f);
}

TEST_P(Spaces, ARotatedEmitterSpraysAlongItsUpAndGravityStillPullsDown) {
    const SimulationSpace space = GetParam().space;
    ParticleSystem& ps = emitter([&](ParticleSystem& p) {
        p.simulationSpace = space;
        p.shapeAngle = 0;
        p.startSpeed = {1, 1};
        p.gravity = {0, -10, 0};
    });
    // Turned a quarter anticlockwise, its +y points along world -x.
    ps.transform().set_euler_angles({0, 0, 90});
    // With the scale and the turn, gravity applied in the emitter's own space would show as a
    // wrong length or direction.
    ps.transform().set_local_scale({2, 2, 2});
    ps.Emit(1);
    ps.advance(0.1f);
    const Vector3 p = ps.drawn_particles().at(0).position;
    EXPECT_LT(p.x, 0);
    // Gravity changes the speed before the particle moves: 10 times 0.1 gives 1 u/s, and 0.1 s at
    // that speed gives 0.1 down. Moving first would leave y at 0.
    EXPECT_NEAR(p.y, -0.1f, 1e-4f) << "one step of 10 u/s² over 0.1 s, in world units";
}

INSTANTIATE_TEST_SUITE_P(Emitter, Spaces,
                         testing::Values(SpaceCase{"Local", SimulationSpace::Local, 3},
                                         SpaceCase{"World", SimulationSpace::World, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleSystemTest, ASeedRepeatsTheSameEffect) {
    auto setup = [](ParticleSystem& p) {
        p.shape = ParticleShape::Circle;
        p.shapeAngle = 360;
        p.startSpeed = {0.5f, 2};
        p.startSize = {0.1f, 0.3f};
        p.startRotation = {0, 180};
        p.bursts = {{0, 10}};
        p.seed = 42;
    };
    auto positions = [](const ParticleSystem& ps) {
        std::vector<Vector3> out;
        for (const auto& d : ps.drawn_particles()) {
            // The z slot carries size plus rotation, so that those random picks are compared along
            // with the place.
            out.push_back({d.position.x, d.position.y, d.size + d.rotation});
        }
        return out;
    };
    ParticleSystem& a = emitter(setup, "A");
    ParticleSystem& b = emitter(setup, "B");
    a.Play();
    b.Play();
    a.advance(0.2f);
    b.advance(0.2f);
    const auto first = positions(a);
    EXPECT_EQ(first, positions(b));

    // Stop comes first because Play does nothing while playing, and Clear because stopped
    // particles live on and would be counted with the new ones.
    a.Stop();
    a.Clear();
    a.Play();
    a.advance(0.2f);
    EXPECT_EQ(positions(a), first) << "each play repeats the picks";

    ParticleSystem& other = emitter(
        [&](ParticleSystem& p) {
            setup(p);
            p.seed = 43;
        },
        "Other");
    other.Play();
    other.advance(0.2f);
    EXPECT_NE(positions(other), first);
}

struct PauseCase {
    const char* name;
    // Run on the emitter once its particle exists, before the frames are stepped.
    std::function<void(ParticleSystem&)> pause;
    bool advances;
};

class Pausing : public ParticleSystemTest, public testing::WithParamInterface<PauseCase> {};

// Two frames make 0.2 s, longer than the 0.15 s lifetime, so the particle is gone if the system
// advanced and still there if it did not.
TEST_P(Pausing, OnlyActiveEnabledSystemsAdvanceByTheirClock) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) { p.startLifetime = {0.15f, 0.15f}; });
    ps.Emit(1);
    GetParam().pause(ps);
    world.frames(2);
    EXPECT_EQ(ps.particleCount(), GetParam().advances ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, Pausing,
    testing::Values(PauseCase{"Running", [](ParticleSystem&) {}, true},
                    PauseCase{"Disabled", [](ParticleSystem& p) { p.set_enabled(false); }, false},
                    PauseCase{"Inactive", [](ParticleSystem& p) { p.object().set_active(false); },
                              false},
                    PauseCase{"GameTimeFrozen",
                              [](ParticleSystem& p) { p.world().time().set_time_scale(0); }, false},
                    PauseCase{"UnscaledWhileFrozen",
                              [](ParticleSystem& p) {
                                  p.world().time().set_time_scale(0);
                                  // Set after the emitter has woken, so the choice of clock must
                                  // be followed while it runs, not just on waking.
                                  p.useUnscaledTime = true;
                              },
                              true}),
    [](const auto& info) { return std::string(info.param.name); });

// The source keeps five live particles when it is copied; the copy must have the rate of 3 and a
// count of 0.
TEST_F(ParticleSystemTest, CopiesTakeTheSettingsButNotTheLiveParticles) {
    ParticleSystem& ps = emitter([](ParticleSystem& p) { p.emissionRate = 3; });
    ps.Emit(5);
    Object& copy = world->instantiate(ps.object());
    const auto* cloned = copy.get_component<ParticleSystem>();
    EXPECT_EQ(cloned->emissionRate, 3);
    EXPECT_EQ(cloned->particleCount(), 0);
}

TEST_F(ParticleSystemTest, ReadsItsSettingsFromSceneData) {
    // The scene below names this picture as its sprite, so it is written before the scene is
    // opened.
    world.assets.write_picture("sprites/common/white_circle.svg");
    world.assets.write("scenes/A.json", R"({"objects": [{"name": "Splash", "components": [{
        "type": "ParticleSystem", "sprite": "sprites/common/white_circle.svg",
        "sortingLayerName": "Toppings", "sortingOrder": 2, "duration": 0.5, "looping": false,
        "playOnAwake": true, "startLifetime": {"min": 0.5, "max": 1}, "startSpeed": {"min": 1,
        "max": 2}, "startSize": {"min": 0.1, "max": 0.2}, "startRotation": {"min": 0, "max": 90},
        "startColor": "#FF0000", "gravity": [0, -9.8, 0], "emissionRate": 0,
        "bursts": [{"time": 0, "count": 12}], "shape": "Box", "shapeRadius": 0.2,
        "shapeSize": [1, 0.5], "shapeAngle": 120,
        "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}],
        "colorOverLifetime": [{"time": 1, "color": [1, 1, 1, 0]}],
        "simulationSpace": "World", "maxParticles": 20, "useUnscaledTime": true, "seed": 3}]}]})");
    world->open_scene(0);
    const auto* ps = world->find_component<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->shape, ParticleShape::Box);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->shapeSize, Vector2(1, 0.5f));
    EXPECT_EQ(ps->startColor, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->colorOverLifetime.at(0).color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(ps->startLifetime.max, 1);
    EXPECT_EQ(ps->seed, 3u);
    // The rate is 0, so all 12 come from the burst at time 0, within the limit of 20.
    EXPECT_EQ(ps->particleCount(), 12) << "it played on waking";
}

// Three errors are expected, for the minimum, the maximum and the key order, although the emitter
// then emits, plays and runs three frames. The settings themselves are corrected: -1 becomes 0 and
// the keys are sorted by time.
TEST_F(ParticleSystemTest, BadSettingsAreLoggedOnceAndClamped) {
    LogCapture log;
    ParticleSystem& ps = emitter(
        [](ParticleSystem& p) {
            p.startLifetime = {-1, -1};
            p.sizeOverLifetime = {{1, 0}, {0, 1}};
        },
        "Drip");
    ps.Emit(3);
    ps.Play();
    world.frames(3);
    EXPECT_EQ(ps.particleCount(), 0) << "a lifetime of 0 shows nothing";
    ASSERT_THAT(log.errors, SizeIs(3));
    EXPECT_THAT(log.errors[0], HasSubstr("Drip: ParticleSystem startLifetime.min -1"));
    EXPECT_THAT(log.errors[1], HasSubstr("startLifetime.max"));
    EXPECT_THAT(log.errors[2], HasSubstr("sizeOverLifetime keys are out of time order"));
    EXPECT_EQ(ps.startLifetime.min, 0);
    EXPECT_EQ(ps.sizeOverLifetime.front().time, 0);

    // Emptied so that the next check counts only the error from the negative Emit, which must add
    // no particles.
    log.errors.clear();
    ps.Emit(-2);
    EXPECT_THAT(log.errors, SizeIs(1));
    EXPECT_EQ(ps.particleCount(), 0);
}

// A world drawn by the scene renderer into the 64 x 64 headless display, seen by a camera 10
// units in front of the origin (about 5.5 pixels a unit).
class ParticleDrawing : public render::testing::RendererTest {
protected:
    ParticleDrawing() {
        world->screen() = {kSize, kSize};
        Object& camera = world->create_object("Camera");
        camera.transform().set_position({0, 0, -10});
        auto* c = camera.add_component<Camera>();
        // Matches the square display, so a unit is as many pixels wide as high.
        c->aspect = 1;
        c->backgroundColor = {0, 0, 0, 1};
    }
    ParticleSystem& emitter(Color color, int order) {
        auto* ps = world->create_object("Sparkles").add_component<ParticleSystem>();
        // Stopped so that the particles drawn are those a test asks for with Emit; a start speed
        // of 0 keeps them where they are born.
        ps->Stop();
        ps->sprite = "white_square.svg";
        ps->startColor = color;
        ps->startSize = {2, 2};
        ps->startSpeed = {0, 0};
        ps->sortingOrder = order;
        return *ps;
    }
    // Two units wide like a particle, so at the same place whichever sorts later covers the other.
    SpriteRenderer& square(Color color, int order) {
        auto* s = world->create_object("Square").add_component<SpriteRenderer>();
        s->sprite = "white_square.svg";
        s->pixelsPerUnit = 8; // 16 px: two units
        s->color = color;
        s->sortingOrder = order;
        return *s;
    }
    render::Image draw() { return render::testing::draw_scene(*world, *renderer_); }
    TestWorld world;
};

using render::testing::pixel_at;
using render::testing::Rgba;

TEST_F(ParticleDrawing, ParticlesShowInTheirColourAtTheirPlace) {
    ParticleSystem& ps = emitter({1, 0, 0, 1}, 0);
    // Each a little right of the one before, so that none hides another wholly.
    ps.simulationSpace = SimulationSpace::World;
    // Centres run from -3.2 to -1.2 and each particle is two units wide, so together they span
    // -4.2 to -0.2. Pixel 16, near x -2.9, is therefore covered, while pixel 32 at the middle
    // stays background. World space keeps the earlier ones in place as the emitter moves.
    for (int i = 0; i < 5; ++i) {
        ps.transform().set_position({-3.2f + 0.5f * static_cast<float>(i), 0, 0});
        ps.Emit(1);
    }
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 32 - 16, 32), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(pixel_at(frame, 32, 32), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(frame, 32 - 16, 32 + 12), (Rgba{0, 0, 0, 255})) << "two units tall";
    EXPECT_EQ(renderer_->stats().quads, 5) << "five particles over the cleared background";
    EXPECT_EQ(renderer_->stats().draw_calls, 1) << "particles of one sprite draw in one batch";
}

// Both sit at the origin, so the middle pixel shows whichever is drawn last: the red particle at
// order 1 over the square at 0, then the green square once its order is 2.
TEST_F(ParticleDrawing, ParticlesSortAmongSpritesByOrderInLayer) {
    emitter({1, 0, 0, 1}, 1).Emit(1);
    SpriteRenderer& sprite = square({0, 1, 0, 1}, 0);
    EXPECT_EQ(pixel_at(draw(), 32, 32), (Rgba{255, 0, 0, 255}));
    sprite.sortingOrder = 2;
    EXPECT_EQ(pixel_at(draw(), 32, 32), (Rgba{0, 255, 0, 255}));
}

} // namespace
