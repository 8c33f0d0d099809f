/*
 * Feeds pointer, touch and SDL events into the input system and checks what a frame then reports,
 * and which objects in the scene receive it. Events are queued by the inject and handle calls and
 * take effect when the world is stepped, so tests inject first, step, then look. Positions have
 * their origin at the bottom left, unlike SDL's. The routing tests add a camera and colliders to
 * see where a press lands.
 */
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/camera.h"
#include "test_world.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

class InputTest : public testing::Test {
protected:
    Input& input() { return world->system<Input>(); }
    // The pointer's pressed / held / released flags after one more frame.
    std::string frame() {
        // Steps first, so events injected beforehand are visible in the result. The pressed and
        // held parts end in a space and the released part does not, so a fresh press reads
        // "pressed held " and an idle frame reads as an empty string.
        world->step();
        return std::string(input().pointer_pressed() ? "pressed " : "") +
               (input().pointer_held() ? "held " : "") +
               (input().pointer_released() ? "released" : "");
    }
    // Looks a finger up by id because its place in the list is not fixed. The result is null when
    // the finger is not listed, and it points into the current list, so fetch it again after each
    // step.
    const Touch* touch(int finger_id) {
        for (const Touch& t : input().touches()) {
            if (t.fingerId == finger_id) {
                return &t;
            }
        }
        return nullptr;
    }
    TestWorld world;
};

TEST_F(InputTest, PressedAndReleasedLastExactlyOneFrame) {
    input().inject_pointer_move({10, 20});
    input().inject_pointer_down();
    EXPECT_EQ(frame(), "pressed held ");
    EXPECT_EQ(input().pointer_position(), Vector2(10, 20));
    EXPECT_EQ(frame(), "held ");
    input().inject_pointer_up();
    EXPECT_EQ(frame(), "released");
    EXPECT_EQ(frame(), "");
}

TEST_F(InputTest, APressAndReleaseWithinOneFrameBothShow) {
    input().inject_pointer_down();
    input().inject_pointer_up();
    // There is no "held" here because the button is already up when the frame ends, yet neither
    // edge is lost.
    EXPECT_EQ(frame(), "pressed released");
    EXPECT_EQ(frame(), "");
}

TEST_F(InputTest, Fire1IsThePrimaryPointerButton) {
    LogCapture log;
    input().inject_pointer_down();
    world->step();
    EXPECT_TRUE(input().get_button_down("Fire1"));
    EXPECT_TRUE(input().get_button("Fire1"));
    EXPECT_FALSE(input().get_button_up("Fire1"));
    // Two queries for the unknown name follow, but one message is expected, so that polling it
    // every frame does not flood the log.
    EXPECT_FALSE(input().get_button_down("Jump"));
    EXPECT_FALSE(input().get_button("Jump"));
    ASSERT_EQ(log.errors.size(), 1u) << "an unknown button is reported once";
    EXPECT_THAT(log.errors[0], HasSubstr("unknown button 'Jump'"));
}

TEST_F(InputTest, TouchesGoThroughTheirPhasesByFinger) {
    input().inject_touch(7, TouchPhase::Began, {100, 100});
    world->step();
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(touch(7)->phase, TouchPhase::Began);

    input().inject_touch(3, TouchPhase::Began, {500, 500});
    world->step();
    // Finger 7 had no event this frame, and a finger that stays down without news turns
    // Stationary.
    EXPECT_EQ(touch(7)->phase, TouchPhase::Stationary);
    EXPECT_EQ(touch(3)->phase, TouchPhase::Began);

    input().inject_touch(7, TouchPhase::Moved, {110, 100});
    // Two moves in one frame merge into one: the last position wins, and the delta spans both,
    // (120, 90) - (100, 100) = (20, -10).
    input().inject_touch(7, TouchPhase::Moved, {120, 90});
    world->step();
    EXPECT_EQ(touch(7)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(7)->position, Vector2(120, 90));
    EXPECT_EQ(touch(7)->deltaPosition, Vector2(20, -10));

    input().inject_touch(7, TouchPhase::Ended, {120, 90});
    input().inject_touch(3, TouchPhase::Canceled, {500, 500});
    world->step();
    EXPECT_EQ(touch(7)->phase, TouchPhase::Ended);
    EXPECT_EQ(touch(3)->phase, TouchPhase::Canceled);
    // An ended or canceled touch stays listed for the one frame that reports it, then disappears.
    world->step();
    EXPECT_EQ(input().touch_count(), 0);
}

TEST_F(InputTest, TheFirstFingerDrivesThePointer) {
    input().inject_touch(1, TouchPhase::Began, {100, 200});
    EXPECT_EQ(frame(), "pressed held ");
    EXPECT_EQ(input().pointer_position(), Vector2(100, 200));
    // While the first finger is down, the second appears as a touch but leaves the pointer where
    // it was.
    input().inject_touch(2, TouchPhase::Began, {600, 600});
    input().inject_touch(1, TouchPhase::Moved, {150, 250});
    EXPECT_EQ(frame(), "held ");
    EXPECT_EQ(input().pointer_position(), Vector2(150, 250));
    input().inject_touch(2, TouchPhase::Ended, {600, 600});
    EXPECT_EQ(frame(), "held ") << "a second finger does not release the pointer";
    input().inject_touch(1, TouchPhase::Ended, {160, 260});
    EXPECT_EQ(frame(), "released");
    // The release carries its own position, so the pointer finishes where the finger lifted and
    // not at the last move.
    EXPECT_EQ(input().pointer_position(), Vector2(160, 260));
}

TEST_F(InputTest, AFingerThatTapsWithinOneFrameShowsBothPhases) {
    input().inject_touch(4, TouchPhase::Began, {10, 10});
    input().inject_touch(4, TouchPhase::Ended, {10, 10});
    EXPECT_EQ(frame(), "pressed released");
    // A touch has one phase per frame, so Began is shown now and Ended is kept for the next frame.
    // The pointer has separate flags and can show both at once.
    EXPECT_EQ(touch(4)->phase, TouchPhase::Began);
    world->step();
    EXPECT_EQ(touch(4)->phase, TouchPhase::Ended);
    world->step();
    EXPECT_EQ(input().touch_count(), 0);
}

// The event is zeroed first, so fields not set here are 0. The last parameter names the mouse
// device; SDL_TOUCH_MOUSEID there marks a mouse event that SDL made from a touch.
SDL_Event mouse_button(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(InputTest, SdlMouseEventsBecomeBottomLeftPixels) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 100;
    motion.motion.y = 20;
    input().handle_event(motion);
    world->step();
    // The vertical axis is flipped with a screen height of 720: 720 - 20 = 700.
    EXPECT_EQ(input().pointer_position(), Vector2(100, 700));

    input().handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5));
    // Accepting this one would count a finger twice, once as a touch and once as a mouse.
    input().handle_event(
        mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 9, 9, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(frame(), "") << "other buttons and mouse events made from touches are ignored";

    input().handle_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 300, 0));
    EXPECT_EQ(frame(), "pressed held ");
    EXPECT_EQ(input().pointer_position(), Vector2(300, 720));
    input().handle_event(mouse_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 300, 0));
    EXPECT_EQ(frame(), "released");
}

TEST_F(InputTest, SdlFingerEventsBecomeBottomLeftPixels) {
    // Fractions scale by the screen size and y is flipped: 0.25 x 1280 = 320 and (1 - 0.25) x 720
    // = 540. A y of 1 is the bottom edge, so it becomes 0.
    world->screen() = {1280, 720};
    input().handle_event(finger(SDL_FINGERDOWN, 11, 0.25f, 0.25f));
    world->step();
    ASSERT_NE(touch(11), nullptr);
    EXPECT_EQ(touch(11)->position, Vector2(320, 540));
    input().handle_event(finger(SDL_FINGERMOTION, 11, 0.5f, 1.0f));
    world->step();
    EXPECT_EQ(touch(11)->phase, TouchPhase::Moved);
    EXPECT_EQ(touch(11)->position, Vector2(640, 0));
    input().handle_event(finger(SDL_FINGERUP, 11, 0.5f, 1.0f));
    world->step();
    EXPECT_EQ(touch(11)->phase, TouchPhase::Ended);
}

TEST_F(InputTest, LosingTheWindowReleasesThePointerAndCancelsTouches) {
    // Both ways of losing the window run in the same world, so the second round also relies on the
    // first having left no button or touch behind.
    for (const Uint8 window_event : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_LEAVE}) {
        input().inject_pointer_down();
        input().inject_touch(1, TouchPhase::Began, {1, 1});
        input().inject_touch(2, TouchPhase::Began, {2, 2});
        world->step();
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = window_event;
        input().handle_event(lost);
        // No release event was injected: losing the window produces it, because the real one may
        // go to another window.
        EXPECT_EQ(frame(), "released");
        EXPECT_EQ(touch(1)->phase, TouchPhase::Canceled);
        EXPECT_EQ(touch(2)->phase, TouchPhase::Canceled);
        EXPECT_EQ(frame(), "");
        EXPECT_EQ(input().touch_count(), 0);
    }
}

TEST_F(InputTest, AMinimisedOrHiddenWindowStopsTheClockUntilItIsBack) {
    // Each pair names the event that stops the clock and the one that starts it again.
    const struct {
        Uint8 away, back;
    } cases[] = {{SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                 {SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN}};
    for (const auto& c : cases) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = c.away;
        input().handle_event(event);
        // Both clocks are noted because both must stand still: the unscaled one, which normally
        // ignores the time scale, stops as well.
        const double game = world->time().time(), real = world->time().unscaled_time();
        world.frames(5);
        EXPECT_EQ(world->time().time(), game);
        EXPECT_EQ(world->time().unscaled_time(), real);
        EXPECT_EQ(world->time().delta(), 0);
        event.window.event = c.back;
        input().handle_event(event);
        // One frame is enough to see game time move on from the noted value.
        world.frames(1);
        EXPECT_GT(world->time().time(), game) << "the clock runs again";
    }
}

TEST_F(InputTest, KeyPressesGoToTheKeyHookOnce) {
    std::vector<std::string> keys;
    input().on_key = [&](const std::string& key) { keys.push_back(key); };
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_c;
    input().handle_event(key);
    // A repeat is what SDL sends while a key is kept down; it must not reach the hook as a second
    // press.
    key.key.repeat = 1;
    input().handle_event(key);
    key.key.repeat = 0;
    key.key.keysym.sym = SDLK_SPACE;
    input().handle_event(key);
    EXPECT_TRUE(keys.empty()) << "keys arrive with the frame's input";
    world->step();
    // Keys are queued in order of arrival, and the hook gets readable names: "c" and "space".
    EXPECT_THAT(keys, ElementsAre("c", "space"));
}

// Counts the pointer callbacks it gets.
struct PointerProbe : Behaviour {
    int downs = 0;
    int overs = 0;
    void OnMouseDown() override { ++downs; }
    void OnMouseOver() override { ++overs; }
};

class InputRoutingTest : public InputTest {
protected:
    void SetUp() override {
        // The camera stands at z = -10 on the axis where the targets are placed, so a target with
        // a smaller z is nearer to it.
        Object& eye = world->create_object("camera");
        eye.transform().set_position({0, 0, -10});
        eye.add_component<Camera>();
    }
    // Places a box collider on the camera's axis, where a ray through the screen centre meets it.
    Object& target(const std::string& name, float z) {
        Object& o = world->create_object(name);
        o.transform().set_position({0, 0, z});
        o.add_component<BoxCollider>();
        return o;
    }
    // The middle of a 1280 by 720 screen.
    const Vector2 centre{640, 360};
};

TEST_F(InputRoutingTest, APressGoesToEveryEnabledBehaviourOfTheNearestHit) {
    Object& near = target("near", 0);
    auto* first = near.add_component<PointerProbe>();
    auto* second = near.add_component<PointerProbe>();
    auto* disabled = near.add_component<PointerProbe>();
    // A disabled behaviour must be skipped even though its object is the one that was hit.
    disabled->set_enabled(false);
    auto* behind = target("far", 5).add_component<PointerProbe>();

    input().inject_pointer_move(centre);
    input().inject_pointer_down();
    world->step();
    // The second step has no new press, so the down count stays at 1 while the over count reaches
    // 2.
    world->step();
    EXPECT_EQ(first->downs, 1);
    EXPECT_EQ(second->downs, 1);
    EXPECT_EQ(disabled->downs, 0);
    EXPECT_EQ(behind->downs, 0);
    EXPECT_EQ(first->overs, 2) << "over the collider every frame";
    EXPECT_EQ(behind->overs, 0);

    input().inject_pointer_move({10, 10});
    world->step();
    EXPECT_EQ(first->overs, 2);
}

TEST_F(InputRoutingTest, APressGoesThroughATriggerToTheSolidColliderBehind) {
    Object& zone = target("cheese area", 0);
    // The trigger at z = 0 is in front of the solid box at z = 1, so distance alone would give it
    // the press.
    zone.get_component<BoxCollider>()->isTrigger = true;
    auto* in_zone = zone.add_component<PointerProbe>();
    auto* topping = target("topping", 1).add_component<PointerProbe>();
    input().inject_pointer_move(centre);
    input().inject_pointer_down();
    world->step();
    EXPECT_EQ(topping->downs, 1);
    EXPECT_EQ(in_zone->downs, 0);

    // Taking the solid object away leaves the trigger as the sole collider on the ray.
    topping->object().set_active(false);
    // The button is still down from the first half, so it has to go up before another press can
    // register. Both events fit into one frame.
    input().inject_pointer_up();
    input().inject_pointer_down();
    world->step();
    EXPECT_EQ(in_zone->downs, 1) << "with nothing solid on the ray the trigger gets the press";
}

TEST_F(InputRoutingTest, NothingReachesCollidersThroughTheUi) {
    auto* probe = target("under a button", 0).add_component<PointerProbe>();
    std::vector<Vector2> asked;
    // The hook claims any point for the interface and records what it was asked, so the test can
    // also show that it was asked once, with the pointer's position.
    input().over_ui = [&](Vector2 p) {
        asked.push_back(p);
        return true;
    };
    input().inject_pointer_move(centre);
    input().inject_pointer_down();
    world->step();
    EXPECT_TRUE(input().is_pointer_over_ui());
    EXPECT_THAT(asked, ElementsAre(centre));
    EXPECT_EQ(probe->downs, 0);
    EXPECT_EQ(probe->overs, 0);

    // Without a hook the pointer counts as not over the interface, and the same press now reaches
    // the collider.
    input().over_ui = nullptr;
    input().inject_pointer_up();
    input().inject_pointer_down();
    world->step();
    EXPECT_FALSE(input().is_pointer_over_ui());
    EXPECT_EQ(probe->downs, 1);
}

TEST_F(InputRoutingTest, AQuickTapStillPressesTheObjectUnderIt) {
    auto* probe = target("tapped", 0).add_component<PointerProbe>();
    input().inject_touch(1, TouchPhase::Began, centre);
    input().inject_touch(1, TouchPhase::Ended, centre);
    // The finger is already up again when the frame is handled; the press is still delivered, at
    // the position the touch gave, with no pointer move injected.
    world->step();
    EXPECT_EQ(probe->downs, 1);
}

} // namespace
