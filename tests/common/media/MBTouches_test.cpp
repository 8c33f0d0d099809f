/*
 * Checks how raw finger phases become down, drag and up events, and how listeners join and leave
 * the dispatcher. A logging listener turns each event into a short text line, so a whole gesture
 * is compared as a list of strings. Touches are injected one per frame, and the up event comes in
 * the frame after the lifting one, when the finger is no longer listed. Registrations and removals
 * are given a frame to settle before the tests rely on them.
 */
#include "common/media/MBTouches.h"
#include "platform/input/input.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using Common::IMBTouchesListener;
using Common::MBTouches;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Writes down every gesture event as a short line.
class GestureLog : public Behaviour, public IMBTouchesListener {
public:
    std::vector<std::string> events;
    // Where the lines go when set (a list that outlives the listener).
    std::vector<std::string>* sink = nullptr;
    // The flag is true for the first call of a touch and false for the repeats while the finger
    // rests, which are logged as "rest".
    void TouchDown(MBTouches::TouchData t, bool first) override {
        Write(std::string(first ? "down " : "rest ") + Where(t));
    }
    // The flag is true when the finger has not moved since the last drag event, logged as "hold".
    void TouchDrag(MBTouches::TouchData t, bool same) override {
        Write(std::string(same ? "hold " : "drag ") + Where(t));
    }
    void TouchUp(MBTouches::TouchData t, bool clicked, bool doubleClick) override {
        Write("up " + Where(t) + (clicked ? " click" : "") + (doubleClick ? " double" : ""));
    }
    static void Reflect(TypeBuilder<GestureLog>&) {}

private:
    void Write(std::string line) { (sink ? *sink : events).push_back(std::move(line)); }
    // The casts drop fractions, so the lines can be compared as exact text.
    static std::string Where(const MBTouches::TouchData& t) {
        return std::to_string(static_cast<int>(t.ScreenPoint().x)) + "," +
               std::to_string(static_cast<int>(t.ScreenPoint().y));
    }
};

// At 96 dpi a click may travel 9.4 pixels and a double click's two clicks lie 18.9 apart.
struct Touches : testing::Test {
    Touches() {
        world->screen() = {1280, 720, 96};
        touches = world->create_object("Touches").add_component<MBTouches>();
        log = world->create_object("Listener").add_component<GestureLog>();
        touches->RegisterListener(*log);
        // Runs one frame so that the registration is no longer pending when the first touch
        // arrives.
        world.frames(1);
    }
    Input& input() { return world->system<Input>(); }
    // One frame with finger 0 in `phase` at (x, 100).
    void Finger(TouchPhase phase, float x) {
        input().inject_touch(0, phase, {x, 100});
        world.frames(1);
    }
    // Down, a frame lifting (the lifted finger is still listed), and a frame without it.
    void Tap(float x) {
        Finger(TouchPhase::Began, x);
        Finger(TouchPhase::Ended, x);
        world.frames(1);
    }
    TestWorld world{{"A"}, 0.1};
    MBTouches* touches = nullptr;
    GestureLog* log = nullptr;
};

TEST_F(Touches, AStillFingerRestsOnItsDownPointAndLiftsAsAClick) {
    Finger(TouchPhase::Began, 100);
    Finger(TouchPhase::Stationary, 100);
    Finger(TouchPhase::Ended, 100);
    world.frames(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down 100,100", "rest 100,100", "rest 100,100",
                                                     "up 100,100 click"}));
}

// 4 pixels are under the 9.4 pixel limit, so the move is not reported. The up event gives the down
// point, 100, and not the 104 where the finger lifted.
TEST_F(Touches, AMoveWithinTheSlopSendsNothingAndStillClicks) {
    Finger(TouchPhase::Began, 100);
    Finger(TouchPhase::Moved, 104); // about 1 mm
    Finger(TouchPhase::Ended, 104);
    world.frames(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"down 100,100", "up 100,100 click"}));
}

// The 30 pixel move exceeds the limit and turns the touch into a drag for good. The lifting frame
// repeats 160 as a "hold", and the up event then carries the last position with no click.
TEST_F(Touches, ADragEndsAtItsLastPositionWithoutClick) {
    Finger(TouchPhase::Began, 100);
    Finger(TouchPhase::Moved, 130);
    Finger(TouchPhase::Stationary, 130);
    Finger(TouchPhase::Moved, 160);
    Finger(TouchPhase::Ended, 160);
    world.frames(1);
    EXPECT_EQ(log->events,
              (std::vector<std::string>{"down 100,100", "drag 130,100", "hold 130,100",
                                        "drag 160,100", "hold 160,100", "up 160,100"}));
}

// Each tap writes three lines (down, rest, up), so the up events are at indexes 2 and 5. The taps
// lie 10 pixels apart, inside the 18.9 limit, and their up events come three frames, or 0.3 s,
// apart.
TEST_F(Touches, TwoQuickNearbyClicksMakeADoubleClick) {
    Tap(100);
    Tap(110);
    ASSERT_EQ(log->events.size(), 6u);
    EXPECT_EQ(log->events[2], "up 100,100 click");
    EXPECT_EQ(log->events[5], "up 110,100 click double");
}

// Requests made within one frame are settled by the last one for each listener. The second
// listener gets 3 lines and not 6 after registering twice, and the first stays on after a removal
// followed by a registration. Later the second ends on a removal and hears nothing of the next
// tap.
TEST_F(Touches, RegisteringTwiceAddsOnceAndTheLastOfARegisterAndRemovalWins) {
    auto* second = world->create_object("Second").add_component<GestureLog>();
    touches->RegisterListener(*second);
    touches->RegisterListener(*second);
    touches->UnRegisterListener(*log);
    touches->RegisterListener(*log);
    world.frames(1);
    Tap(100);
    EXPECT_EQ(second->events.size(), 3u);
    EXPECT_EQ(log->events.size(), 3u);
    touches->UnRegisterListener(*second);
    touches->RegisterListener(*second);
    touches->UnRegisterListener(*second);
    world.frames(1);
    Tap(300);
    EXPECT_EQ(second->events.size(), 3u);
    EXPECT_EQ(log->events.size(), 6u);
}

TEST_F(Touches, AListenerDestroyedInTheFrameOfATouchHearsNothingOfIt) {
    std::vector<std::string> heard;
    // The lines go to a list owned by the test, because the listener's own list disappears with
    // it.
    log->sink = &heard;
    world->destroy(log->object());
    // The listener still exists until the end of this frame, when the touch arrives.
    input().inject_touch(0, TouchPhase::Began, {100, 100});
    EXPECT_NO_FATAL_FAILURE(world.frames(1));
    Finger(TouchPhase::Ended, 100);
    world.frames(1);
    EXPECT_TRUE(heard.empty());
    // The finger has been lifted and is gone by now, yet the state has not moved on from Down.
    EXPECT_EQ(touches->State(), MBTouches::TouchState::Down)
        << "with no listener left the gesture stays where it was";
}

TEST_F(Touches, ADestroyedListenerWithAPendingRegistrationIsNeverCalled) {
    std::vector<std::string> heard;
    auto* late = world->create_object("Late").add_component<GestureLog>();
    late->sink = &heard;
    touches->RegisterListener(*late);
    // Destroys the component while its registration is still waiting, so the dispatcher must drop
    // the entry and not call it.
    world->destroy(*late);
    Tap(100);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log->events.size(), 3u) << "the others still hear the tap";
}

TEST(TouchesWithoutDispatcher, RegisteringToARootWithoutOneIsLogged) {
    TestWorld world({"A"});
    auto* listener = world->create_object("Listener").add_component<GestureLog>();
    // The capture starts after the setup, so the count of one error comes from the call below.
    LogCapture log;
    EXPECT_EQ(Common::IMBTouchesListenerHelper::RegisterToRoot(*world, *listener), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Can't find register"), std::string::npos);
    auto* touches = world->create_object("Touches").add_component<MBTouches>();
    EXPECT_EQ(Common::IMBTouchesListenerHelper::RegisterToRoot(*world, *listener), touches);
}

} // namespace

REGISTER_COMPONENT(GestureLog);
