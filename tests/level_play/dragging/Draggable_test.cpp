/*
 * Drives draggable items with made-up pointer and finger input, once through SDL's event queue,
 * and checks where they come to rest and who holds the drag lock. make_item builds an item, then
 * press_at, drag_to and release inject input and run frames, because a Draggable reacts to input
 * while the world steps. The lock is the static Draggable::previousDraggable, which is shared
 * between items and outlives a world, so tests that build several items in turn reset it. A
 * derived fixture adds sound and haptics, and one test builds its own worlds to control their
 * address.
 */
#include "common/media/VibrationManager.h"
#include "common/media/media_test_support.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/dragging/drag_test_support.h"
#include "platform/input/input.h"
#include "test_world.h"

#include <SDL.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <new>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A camera looking at the drag plane z = 0, items with box colliders on the "Draggable" layer,
// and their silhouettes; frames of 1/60 s.
class DraggableTest : public testing::Test {
protected:
    // The world is a member with an initialiser, so it exists by the time this body adds the
    // camera to it.
    DraggableTest() { camera = level_play_testing::add_drag_camera(*world); }

    // Plain pointers into the world, which owns the objects; they must not be used once the item's
    // root is destroyed. The target is null when the item was made without one.
    struct Item {
        Draggable* drag;
        Object* object;
        Object* target;
    };
    // Builds the item under an inactive holder and switches it on last, so the Draggable first
    // becomes active with its target, limits and sounds already set. A configure function runs
    // after the defaults and can therefore replace them, the holder included.
    Item make_item(const std::string& name, Vector3 at, std::optional<Vector3> target_at,
                   std::function<void(Draggable&)> configure = {}) {
        Object& holder = world->create_object(name + "Holder");
        holder.transform().set_position(at);
        holder.set_active(false);
        // The item sits at the holder's origin, so the position given to the holder is also where
        // the item starts.
        Object& item = world->create_object(name, &holder);
        item.layer = "Draggable";
        item.add_component<BoxCollider>()->size = {1, 1, 0.2f};
        auto* drag = item.add_component<Draggable>();
        drag->holder = &holder.transform();
        Object* target = nullptr;
        if (target_at) {
            target = &world->create_object(name + "Target");
            target->transform().set_position(*target_at);
            drag->targetTransform = &target->transform();
        }
        if (configure) {
            configure(*drag);
        }
        holder.set_active(true);
        // One frame lets the item start up before a test presses on it.
        world.frames(1);
        return {drag, &item, target};
    }
    Vector2 screen_of(Vector3 p) { return Vector2(camera->world_to_screen_point(p)); }
    Input& input() { return world->system<Input>(); }
    void press_at(Vector3 p) {
        // The pointer is moved before the button goes down, so the press lands on the point and
        // not where the pointer was last.
        input().inject_pointer_move(screen_of(p));
        input().inject_pointer_down();
        world.frames(1);
    }
    // Moves the pointer there and gives the item time to follow.
    void drag_to(Vector3 p, int frames = 30) {
        // The item trails the pointer, so one frame is not enough to arrive; the default of 30
        // frames is half a second.
        input().inject_pointer_move(screen_of(p));
        world.frames(frames);
    }
    void release() {
        input().inject_pointer_up();
        world.frames(1);
    }

    // Also sets the frame time, which is what lets the tests count seconds in frames: 60 frames
    // are one second.
    TestWorld world{{"A"}, 1.0 / 60.0};
    Camera* camera = nullptr;
};

TEST_F(DraggableTest, FollowsThePointerOnItsPlane) {
    Item flour = make_item("Flour", {-3, 0, 0}, Vector3{3, 0, 0});
    press_at({-3, 0, 0});
    EXPECT_TRUE(flour.drag->isDragging);
    EXPECT_TRUE(flour.target->active_self()) << "a real pick-up shows the silhouette";
    drag_to({0, 2, 0});
    const Vector3 p = flour.object->transform().position();
    EXPECT_NEAR(p.x, 0, 0.05);
    EXPECT_NEAR(p.y, 2, 0.05);
    // Barely any play is allowed in z, as the drag must not leave the plane, while x and y allow
    // for the item still closing in.
    EXPECT_NEAR(p.z, 0, 1e-4);
}

// Released 0.5 from the target the item is inside the align distance of 0.8 and snaps; at 1.0 it
// is outside and returns. Both offsets are beyond the 0.2 at which a held item snaps, so the
// release decides.
TEST_F(DraggableTest, ReleaseSnapsWithinAlignDistanceElseFliesHome) {
    struct Case {
        float offset;
        bool snaps;
    };
    for (const Case c : {Case{0.5f, true}, Case{1.0f, false}}) {
        // The lock holds for a second after a snap, longer than the frames run after the first
        // case, so it is cleared to let the second item be picked up.
        Draggable::previousDraggable.reset();
        Item egg = make_item("Egg" + std::to_string(c.offset), {-3, 0, 0}, Vector3{3, 0, 0});
        press_at({-3, 0, 0});
        drag_to({3 - c.offset, 0, 0});
        release();
        EXPECT_EQ(egg.drag->IsSnapped(), c.snaps) << c.offset;
        EXPECT_FALSE(egg.target->active_self()) << "the silhouette hides either way";
        // 15 frames are 0.25 s, just longer than the flight home.
        world.frames(15);
        const Vector3 rest = egg.object->transform().position();
        EXPECT_NEAR(rest.x, c.snaps ? 3 : -3, 1e-3)
            << "snapped onto the target, or flown home in 0.2 s";
        // Both items start at the same place, so the old one has to go before the next press.
        // Destroying the root takes the holder and the item with it.
        world->destroy(egg.object->root());
        world.frames(1);
    }
}

TEST_F(DraggableTest, ComingCloseWhileDraggingSnapsWithoutLifting) {
    Item jug = make_item("Jug", {-3, 0, 0}, Vector3{3, 0, 0});
    press_at({-3, 0, 0});
    // 3.1 is 0.1 away from the target, inside the snap distance of 0.2, but not on it, so landing
    // exactly on 3 would come from the snap.
    input().inject_pointer_move(screen_of({3.1f, 0, 0}));
    for (int i = 0; i < 30 && !jug.drag->IsSnapped(); ++i) {
        world.frames(1);
    }
    EXPECT_TRUE(jug.drag->IsSnapped());
    // The button is still down, which shows that no release took part in the snap.
    EXPECT_TRUE(input().pointer_held());
    EXPECT_FALSE(jug.drag->dragCollider->enabled()) << "a snapped item is no longer hit";
}

// While held, only the snap distance (0.2) snaps; the align distance (0.8) waits for the release.
TEST_F(DraggableTest, HeldHalfAUnitFromItsTargetItSnapsOnlyOnRelease) {
    Item jug = make_item("Jug", {-3, 0, 0}, Vector3{3, 0, 0});
    press_at({-3, 0, 0});
    // Two seconds let the item settle half a unit past its target: too far for the snap distance,
    // near enough for the align distance.
    drag_to({3.5f, 0, 0}, 120);
    EXPECT_NEAR(jug.object->transform().position().x, 3.5f, 0.02f);
    EXPECT_FALSE(jug.drag->IsSnapped());
    release();
    EXPECT_TRUE(jug.drag->IsSnapped());
}

TEST_F(DraggableTest, OnlyOneItemIsHeldUntilReleaseOrOneSecondAfterASnap) {
    Item a = make_item("A", {-3, 0, 0}, Vector3{3, 0, 0});
    Item b = make_item("B", {-3, 2.5f, 0}, Vector3{3, 2.5f, 0});
    // Touches b and lifts again, and tells whether a drag began. The answer is read before the
    // lift, which would end the drag, and the lift leaves nothing held for the next tap.
    auto tap_b = [&](int finger) {
        input().inject_touch(finger, TouchPhase::Began, screen_of({-3, 2.5f, 0}));
        world.frames(1);
        const bool started = b.drag->isDragging;
        input().inject_touch(finger, TouchPhase::Ended, screen_of({-3, 2.5f, 0}));
        world.frames(1);
        return started;
    };
    input().inject_touch(1, TouchPhase::Began, screen_of({-3, 0, 0}));
    world.frames(1);
    ASSERT_TRUE(a.drag->isDragging);
    input().inject_touch(2, TouchPhase::Began, screen_of({-3, 2.5f, 0}));
    world.frames(1);
    EXPECT_FALSE(b.drag->isDragging) << "a second finger on b starts nothing while a is held";
    input().inject_touch(2, TouchPhase::Ended, screen_of({-3, 2.5f, 0}));
    // The finger moves 0.25 a frame, so it reaches the target at x = 3 on the 24th step; the loop
    // allows 30 because the item trails behind, and stops at the snap.
    for (int i = 1; i <= 30 && !a.drag->IsSnapped(); ++i) {
        input().inject_touch(1, TouchPhase::Moved, screen_of({-3 + 0.25f * i, 0, 0}));
        world.frames(1);
    }
    ASSERT_TRUE(a.drag->IsSnapped());
    input().inject_touch(1, TouchPhase::Ended, screen_of({3, 0, 0}));
    world.frames(1);
    // Just two frames have passed since the snap, even counting this tap's first one, so the lock
    // is still on although finger 1 has lifted.
    EXPECT_FALSE(tap_b(3)) << "the lock holds for dragResetTime after a snap";
    // 60 frames are a full second, and the frames already run since the snap take it past the end
    // of the lock.
    world.frames(60);
    EXPECT_TRUE(tap_b(4));
}

TEST_F(DraggableTest, LimitsKeepTheItemInsideItsRectangleAndCircle) {
    struct Case {
        Vector2 limit;
        float radius;
        Vector3 pointer;
        Vector2 expected;
    };
    // The pointer aims beyond each limit: (4, 3) is cut to (1, 0.5) by the rectangle, and (4, 0)
    // is pulled back to a distance of 2 by the circle. A limit of (0, 0) means no rectangle, not a
    // rectangle without room.
    const Case cases[] = {
        {{0, 0}, 1000, {4, 3, 0}, {4, 3}},       // no limits by default
        {{1, 0.5f}, 1000, {4, 3, 0}, {1, 0.5f}}, // the rectangle around home
        {{0, 0}, 2, {4, 0, 0}, {2, 0}},          // only the radius circle
    };
    for (const Case& c : cases) {
        Draggable::previousDraggable.reset();
        Item pin = make_item("Pin", {0, 0, 0}, std::nullopt, [&](Draggable& d) {
            d.dragLimit = c.limit;
            d.dragRadius = c.radius;
            // make_item sets the holder before it calls this function, so clearing it here lasts.
            d.holder.reset();
        });
        press_at({0, 0, 0});
        drag_to(c.pointer);
        const Vector3 p = pin.object->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 0.05) << c.limit.x << " " << c.radius;
        EXPECT_NEAR(p.y, c.expected.y, 0.05) << c.limit.y << " " << c.radius;
        release();
        world->destroy(pin.object->root());
        world.frames(30);
    }
}

// With a rotation given, the item goes to snapPosition at (2, 1, 0) and not to its target at (3,
// 0, 0).
TEST_F(DraggableTest, SnapWithARotationTakesTheFixedPoseAtOnce) {
    Item tray = make_item("Tray", {-3, 0, 0}, Vector3{3, 0, 0}, [](Draggable& d) {
        d.snapPosition = {2, 1, 0};
        d.snapRotation = {0, 0, 30};
        d.snapScale = {0.5f, 0.5f, 1};
    });
    // No frame runs between this call and the checks, so a pose reached by moving over time would
    // fail. The pose is read from the holder, which is what moves.
    tray.drag->Snap();
    const Transform& h = *tray.drag->holder;
    EXPECT_NEAR(h.position().x, 2, 1e-4);
    EXPECT_NEAR(h.euler_angles().z, 30, 1e-3);
    EXPECT_NEAR(h.local_scale().x, 0.5f, 1e-6);
    EXPECT_FALSE(tray.drag->StartDragging(true)) << "a snapped item is final";
}

TEST_F(DraggableTest, AFingerDragsAndLiftingItReleases) {
    Item flour = make_item("Flour", {-3, 0, 0}, Vector3{3, 0, 0});
    input().inject_touch(7, TouchPhase::Began, screen_of({-3, 0, 0}));
    world.frames(1);
    EXPECT_TRUE(flour.drag->isDragging);
    EXPECT_EQ(flour.drag->touchingId, 7);
    // 20 steps of 0.2 bring the finger from -3 to 1. The last step has a single frame to be
    // followed, hence the wide tolerance of 0.1.
    for (int i = 1; i <= 20; ++i) {
        input().inject_touch(7, TouchPhase::Moved, screen_of({-3 + 0.2f * i, 0, 0}));
        world.frames(1);
    }
    EXPECT_NEAR(flour.object->transform().position().x, 1, 0.1);
    // The finger lifts 2 units from the target, well outside the align distance, so the item has
    // to fly home.
    input().inject_touch(7, TouchPhase::Ended, screen_of({1, 0, 0}));
    world.frames(2);
    EXPECT_FALSE(flour.drag->isDragging);
    EXPECT_FALSE(Draggable::previousDraggable);
    world.frames(15);
    EXPECT_NEAR(flour.object->transform().position().x, -3, 1e-3);
}

TEST_F(DraggableTest, FingerEventsFromTheWindowDragTheItem) {
    // The event queue has to be running before anything is pushed to it; the call at the end of
    // the test undoes this one.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    Item flour = make_item("Flour", {-3, 0, 0}, Vector3{3, 0, 0});
    // SDL gives fingers normalised across the window, y down.
    auto finger = [&](Uint32 type, Vector3 at) {
        const Vector2 px = screen_of(at);
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = 5;
        e.tfinger.x = px.x / 1280.0f;
        // Screen points here have y going up, so it is turned over: 180 pixels up in a height of
        // 720 is 0.25, which becomes 0.75 from the top.
        e.tfinger.y = 1 - px.y / 720.0f;
        SDL_PushEvent(&e);
        // Moves the pushed event from SDL's queue into Input, so that the frame after it sees the
        // finger. A failure here leaves the lambda, not the whole test.
        ASSERT_TRUE(input().pump_window_events());
        world.frames(1);
    };
    finger(SDL_FINGERDOWN, {-3, 0, 0});
    EXPECT_TRUE(flour.drag->isDragging);
    // 12 steps of 0.5 cover the 6 units from -3 to the target at 3.
    for (int i = 1; i <= 12; ++i) {
        finger(SDL_FINGERMOTION, {-3 + 0.5f * i, 0, 0});
    }
    finger(SDL_FINGERUP, {3, 0, 0});
    EXPECT_TRUE(flour.drag->IsSnapped());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(DraggableTest, LosingTheWindowOrTheItemNeverLeavesTheLockHeld) {
    Item a = make_item("A", {-3, 0, 0}, Vector3{3, 0, 0});
    press_at({-3, 0, 0});
    drag_to({0, 0, 0}, 5);
    // No button-up is ever injected, so losing the focus alone has to end the drag and free the
    // lock.
    input().inject_focus_lost();
    world.frames(1);
    EXPECT_FALSE(a.drag->isDragging);
    EXPECT_FALSE(Draggable::previousDraggable);
    world.frames(15);
    EXPECT_NEAR(a.object->transform().position().x, -3, 1e-3) << "flies home";

    // Pressing at the starting point works because the item has flown back there, and it shows
    // that the freed lock can be taken again.
    press_at({-3, 0, 0});
    ASSERT_TRUE(a.drag->isDragging);
    // The lock is checked without running a frame, so it has to be released by the switching off
    // itself and not by a later update.
    a.object->root().set_active(false);
    EXPECT_FALSE(Draggable::previousDraggable) << "a switched-off item lets go";
}

TEST_F(DraggableTest, AReplayDragWithNoReplayToFollowLetsGo) {
    Item a = make_item("A", {-3, 0, 0}, Vector3{3, 0, 0});
    // Starts the drag without any pointer or finger. With no replay to supply movement, the next
    // frame has to end it, or the lock would stay taken.
    a.drag->TriggerVirtualMouseDown();
    EXPECT_TRUE(a.drag->isDragging);
    EXPECT_FALSE(a.drag->IsRealPlayerDragging);
    EXPECT_FALSE(a.target->active_self()) << "only a real player's pick-up shows the silhouette";
    world.frames(1);
    EXPECT_FALSE(a.drag->isDragging);
    EXPECT_FALSE(Draggable::previousDraggable);
}

TEST_F(DraggableTest, ALetGoWhileInputIsBlockedEndsTheDragOnceUnblocked) {
    struct Case {
        const char* how;
        bool finger;
    };
    for (const Case c : {Case{"pointer", false}, Case{"finger", true}}) {
        SCOPED_TRACE(c.how);
        Draggable::previousDraggable.reset();
        Item ladle = make_item(std::string("Ladle") + c.how, {-3, 0, 0}, std::nullopt);
        if (c.finger) {
            input().inject_touch(3, TouchPhase::Began, screen_of({-3, 0, 0}));
        } else {
            input().inject_pointer_move(screen_of({-3, 0, 0}));
            input().inject_pointer_down();
        }
        world.frames(1);
        ASSERT_TRUE(ladle.drag->isDragging);
        // The let-go falls inside the block and ten frames go by before it ends. The drag
        // therefore has to find out afterwards that its pointer or finger is gone, as the lift
        // happened long before.
        ladle.drag->BlockInput(true);
        if (c.finger) {
            input().inject_touch(3, TouchPhase::Ended, screen_of({-3, 0, 0}));
        } else {
            input().inject_pointer_up();
        }
        world.frames(10);
        EXPECT_TRUE(ladle.drag->isDragging) << "nothing happens while blocked";
        ladle.drag->BlockInput(false);
        world.frames(1);
        EXPECT_FALSE(ladle.drag->isDragging);
        EXPECT_FALSE(Draggable::previousDraggable);
        world->destroy(ladle.object->root());
        world.frames(30);
    }
}

TEST_F(DraggableTest, APressOnATriggerInFrontStillPicksTheItemBehind) {
    Item ladle = make_item("Ladle", {-3, 0, 0}, std::nullopt);
    // The ladle's bowl: a trigger child on another layer, nearer to the camera.
    Object& bowl = world->create_object("Bowl", ladle.object);
    // The sphere of radius 0.4 reaches from -0.9 to -0.1 in z, and the front of the ladle's box,
    // 0.2 deep, lies at -0.1. A ray from the camera thus meets the trigger first and has to go on
    // to the box.
    bowl.transform().set_local_position({0, 0, -0.5f});
    auto* sphere = bowl.add_component<SphereCollider>();
    sphere->radius = 0.4f;
    sphere->isTrigger = true;
    world.frames(1);
    press_at({-3, 0, 0});
    EXPECT_TRUE(ladle.drag->isDragging);
}

TEST_F(DraggableTest, AnItemOffTheDraggableLayerIsNotPickedByAPress) {
    Item carrier = make_item("Carrier", {-3, 0, 0}, std::nullopt);
    // Nothing but the layer changes: the collider and the Draggable stay, so the layer alone keeps
    // the press from starting a drag.
    carrier.object->layer = "Default";
    press_at({-3, 0, 0});
    EXPECT_FALSE(carrier.drag->isDragging) << "a finger would not pick it either";
}

// Worlds made one after another at the same address, each in its first frame: every one must see
// its own touches, never what the one before it hit.
TEST(DraggableWorldsTest, EachWorldCastsItsOwnTouches) {
    testing_support::TempDir assets;
    // Building both worlds in this one buffer guarantees the same address. A touch result
    // remembered by world address and frame would then pass from the first to the second.
    alignas(World) std::byte storage[sizeof(World)];
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Draggable::previousDraggable.reset();
        World* world = new (storage) World({assets.path(), {"A"}});
        world->time().set_fixed_frame_delta(1.0 / 60.0);
        Object& cam = world->create_object("Camera");
        cam.transform().set_position({0, 0, -10});
        Camera* camera = cam.add_component<Camera>();
        Object& holder = world->create_object("Holder");
        // The item changes sides between rounds, so the touch on it lands at a different point and
        // a hit kept from round 0 would not match.
        holder.transform().set_position({round == 0 ? -3.0f : 3.0f, 0, 0});
        Object& item = world->create_object("Item", &holder);
        item.layer = "Draggable";
        item.add_component<BoxCollider>()->size = {1, 1, 0.2f};
        auto* drag = item.add_component<Draggable>();
        drag->holder = &holder.transform();
        // The first finger, which also drives the pointer, rests away from the item.
        Input& input = world->system<Input>();
        input.inject_touch(1, TouchPhase::Began, {5, 5});
        input.inject_touch(2, TouchPhase::Began,
                           Vector2(camera->world_to_screen_point(holder.transform().position())));
        // A single step: the touches have to be handled in the very first frame, with no earlier
        // one to clear old results.
        world->step();
        EXPECT_TRUE(drag->isDragging);
        // Placement new has no matching delete, so the destructor is called by hand, which leaves
        // the buffer free for the next round.
        world->~World();
    }
    // The static lock outlives both worlds and is cleared so that the tests after this one start
    // without it.
    Draggable::previousDraggable.reset();
}

} // namespace

namespace {

// The sounds and haptics of picking up, snapping and letting go.
class DraggableFeedbackTest : public DraggableTest {
protected:
    // The clips below are members, so they are already written when this body creates the audio
    // manager.
    DraggableFeedbackTest() {
        testing_support::make_audio_manager(world);
        world->create_object("Vibration").add_component<VibrationManager>();
    }
    std::size_t voices() { return world->system<AudioSystem>().voice_count(); }
    // Meant for make_item's configure function, so the sounds are set before the item becomes
    // active.
    void with_sounds(Draggable& d) {
        d.holdSound = hold;
        d.snapSound = snap;
        d.releaseSound = let_go;
    }
    testing_support::MediaServices services;
    std::string hold = testing_support::write_clip(world, "hold", 2);
    std::string snap = testing_support::write_clip(world, "snap", 2);
    std::string let_go = testing_support::write_clip(world, "release", 2);
};

TEST_F(DraggableFeedbackTest, APickUpAndASnapEachSoundAndGiveALightImpact) {
    Item flour =
        make_item("Flour", {-3, 0, 0}, Vector3{3, 0, 0}, [&](Draggable& d) { with_sounds(d); });
    Item egg = make_item("Egg", {-3, 2.5f, 0}, std::nullopt, [&](Draggable& d) { with_sounds(d); });
    press_at({-3, 0, 0});
    EXPECT_EQ(voices(), 1u) << "the hold sound";
    // The button was not released after the first press, so flour is still held while this one
    // lands on the egg.
    press_at({-3, 2.5f, 0});
    EXPECT_EQ(voices(), 1u) << "nothing while another item is held, not even its hold sound";
    world.frames(10);
    drag_to({3, 0, 0});
    ASSERT_TRUE(flour.drag->IsSnapped());
    // The hold sound began about 40 frames earlier and still counts, so the snap sound is the
    // second voice.
    EXPECT_EQ(voices(), 2u) << "the snap sound";
    using haptics::Pattern;
    // One impact for the pick-up and one for the snap; the refused press on the egg adds none.
    EXPECT_EQ(services.haptics->played,
              (std::vector<Pattern>{Pattern::LightImpact, Pattern::LightImpact}));
    release();
    (void)egg;
}

TEST_F(DraggableFeedbackTest, LettingGoSoundsAndCutsTheProgressSoundWhileAnEffectPlays) {
    // The egg has no target, so letting go cannot snap it and the release sound is the one to
    // expect.
    Item egg = make_item("Egg", {-3, 0, 0}, std::nullopt, [&](Draggable& d) { with_sounds(d); });
    AudioManager& audio = *AudioManager::instance;
    press_at({-3, 0, 0});
    // Any clip will do as the progress sound; what matters is that it is playing at the moment of
    // the release.
    audio.PlayProg(snap);
    release();
    EXPECT_FALSE(audio.IsPlayingProg())
        << "the hold sound was playing, so the progress sound stops";
    // Had the progress sound gone on, there would be three voices.
    EXPECT_EQ(voices(), 2u) << "hold and release";
    EXPECT_FALSE(egg.drag->isDragging);
}

} // namespace
