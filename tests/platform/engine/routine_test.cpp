/*
 * Tests coroutine routines hosted by behaviours: when each kind of wait goes on, how nesting and
 * stopping work, and what ends a routine. Routines add what they did, with the frame number, to a
 * journal that the fixture owns and hands to its hosts. The tests step the world and compare the
 * journal, so order and frame are checked together. The frame number is 0 until the first step,
 * and a frame lasts 0.1 s unless a test changes it.
 */
#include "platform/engine/routine.h"
#include "platform/engine/world.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace platform;
using testing::ElementsAre;
using testing_support::TestWorld;

namespace {

// What routines and frame hooks did, each entry "what@frame", in the order it happened.
using Journal = std::vector<std::string>;

// A behaviour that hosts routines and notes what they do in a shared journal.
struct Host : Behaviour {
    // Has to be set before a routine starts, because the first step may already call mark().
    Journal* journal = nullptr;
    void mark(const std::string& what) {
        journal->push_back(what + "@" + std::to_string(world().frame()));
    }

    // Two waits make three steps. The first step runs inside start_routine, so the routine ends in
    // the second frame after it.
    Routine TwoFrames() {
        mark("first");
        co_await next_frame();
        mark("second");
        co_await next_frame();
        mark("third");
    }
    Routine Child() {
        mark("child begins");
        co_await next_frame();
        mark("child ends");
    }
    Routine Parent() {
        mark("parent begins");
        // The child runs as part of this routine, which goes on in the same frame in which the
        // child ends.
        co_await Child();
        mark("parent goes on");
    }
    Routine WaitForEndOfFrame() {
        co_await end_of_frame();
        mark("end of frame");
    }
    Routine WaitForFixedStep() {
        co_await fixed_step();
        mark("after fixed step");
    }
    // The name is taken by value so that the coroutine keeps its own copy; a reference to the
    // caller's temporary string would dangle after the first wait. The loop has no end, so the
    // routine runs until it is stopped.
    Routine EveryFrame(std::string name) {
        for (;;) {
            co_await next_frame();
            mark(name);
        }
    }
};

// A routine that is a free function rather than a member: it sees only what it is given.
Routine wait_then_mark(Host* host, bool real_time, double seconds) {
    if (real_time) {
        co_await wait_real_seconds(seconds);
    } else {
        co_await wait_seconds(seconds);
    }
    host->mark("waited");
}

// Waits once so that the exception comes out of a step resumed by the world, not out of
// start_routine.
Routine fail_in_second_step() {
    co_await next_frame();
    throw std::runtime_error("the oven is cold");
}

// The handle is copied into the routine, so the caller's variable need not outlive the wait.
Routine wait_for_other(Host* host, RoutineHandle other) {
    co_await wait_for(other);
    host->mark("other ended");
}

// Notes the frame's drawing and physics steps in the journal.
struct JournalHooks : FrameHooks {
    // Both pointers have to be set before the hooks are added, since every step uses them.
    World* world = nullptr;
    Journal* journal = nullptr;
    void render() override { journal->push_back("render@" + std::to_string(world->frame())); }
    void fixed_step() override { journal->push_back("fixed@" + std::to_string(world->frame())); }
};

class RoutineTest : public testing::Test {
protected:
    // The reference stays valid after the local pointer is gone because the object keeps the
    // behaviour attached to it.
    Host& host(const std::string& name = "host", Object* parent = nullptr) {
        Object& o = world->create_object(name, parent);
        auto h = std::make_shared<Host>();
        h->journal = &journal;
        o.attach(h);
        return *h;
    }
    // Runs frames until `journal` holds `entry`, at most `limit`; the frame it appeared in.
    std::uint64_t frame_of(const std::string& entry, int limit) {
        for (int i = 0; i < limit; ++i) {
            world->step();
            for (const auto& e : journal) {
                // The added @ stops an entry from matching a longer one that merely begins with
                // the same words.
                if (e.starts_with(entry + "@")) {
                    return world->frame();
                }
            }
        }
        // Zero can mean "not found" because frame numbers start at 1 once the world has stepped.
        return 0;
    }
    TestWorld world; // 0.1 s per frame
    Journal journal;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOneStepPerFrame) {
    Host& h = host();
    const RoutineHandle handle = h.start_routine(h.TwoFrames());
    EXPECT_THAT(journal, ElementsAre("first@0"));
    EXPECT_TRUE(world->is_running(handle));
    world.frames(2);
    EXPECT_THAT(journal, ElementsAre("first@0", "second@1", "third@2"));
    EXPECT_FALSE(world->is_running(handle));
}

TEST_F(RoutineTest, StartedDuringAFrameWaitsForTheNextFrame) {
    struct Starter : Host {
        void Update() override {
            if (world().frame() == 1) {
                // The first step runs at once, during frame 1. If the same frame also resumed the
                // routine, the journal would show second@1.
                start_routine(TwoFrames());
            }
        }
    };
    auto starter = std::make_shared<Starter>();
    starter->journal = &journal;
    world->create_object("starter").attach(starter);
    world.frames(3);
    EXPECT_THAT(journal, ElementsAre("first@1", "second@2", "third@3"));
}

struct WaitCase {
    const char* name;
    // Picks the clock: true waits in real time, which the time scale leaves alone, and false waits
    // in game time.
    bool real_time;
    double seconds;
    // At scale 2 a frame of 0.1 s adds 0.2 s of game time.
    float time_scale;
    // The frame in which the routine goes on; 0: not within 30 frames.
    std::uint64_t resumes_in_frame;
};

// Names the case in test output.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineWaitTest : public RoutineTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, ResumesWhenItsClockHasRunTheTime) {
    const WaitCase& c = GetParam();
    world->time().set_time_scale(c.time_scale);
    Host& h = host();
    h.start_routine(wait_then_mark(&h, c.real_time, c.seconds));
    // Real time follows the world's frame length here too: 0.4 s is over after four quick steps,
    // whatever the wall clock says.
    EXPECT_EQ(frame_of("waited", 30), c.resumes_in_frame);
}

// At 0.1 s per frame, 0.4 s of game time takes four frames at scale 1, two at scale 2 and has no
// end at scale 0, where frame_of gives 0. The real-time cases take four frames at either scale. A
// wait of zero seconds still gives up its step and goes on in frame 1.
INSTANTIATE_TEST_SUITE_P(
    Clocks, RoutineWaitTest,
    testing::Values(WaitCase{"GameTimeAtScaleOne", false, 0.4, 1, 4},
                    WaitCase{"GameTimeAtScaleTwoTakesHalfTheRealTime", false, 0.4, 2, 2},
                    WaitCase{"GameTimeNeverPassesAtScaleZero", false, 0.4, 0, 0},
                    WaitCase{"ZeroSecondsIsTheNextFrame", false, 0, 1, 1},
                    WaitCase{"RealTimeAtScaleZero", true, 0.4, 0, 4},
                    WaitCase{"RealTimeAtScaleTwo", true, 0.4, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, GameTimeWaitGoesOnOnceTheScaleReturns) {
    Host& h = host();
    world->time().set_time_scale(0);
    h.start_routine(wait_then_mark(&h, false, 0.2));
    world.frames(10);
    EXPECT_TRUE(journal.empty());
    // The ten frames at scale 0 counted for nothing, so the whole 0.2 s is still to run and takes
    // frames 11 and 12.
    world->time().set_time_scale(1);
    EXPECT_EQ(frame_of("waited", 5), 12u);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheParentGoesOn) {
    Host& h = host();
    const RoutineHandle handle = h.start_routine(h.Parent());
    EXPECT_THAT(journal, ElementsAre("parent begins@0", "child begins@0"));
    world.frames(2);
    EXPECT_THAT(journal, ElementsAre("parent begins@0", "child begins@0", "child ends@1",
                                     "parent goes on@1"));
    EXPECT_FALSE(world->is_running(handle));
}

TEST_F(RoutineTest, StoppingAParentAlsoEndsTheNestedRoutine) {
    Host& h = host();
    const RoutineHandle handle = h.start_routine(h.Parent());
    // The handle names only the parent, but the child waiting inside it must not reach its second
    // step either.
    h.stop_routine(handle);
    world.frames(2);
    EXPECT_THAT(journal, ElementsAre("parent begins@0", "child begins@0"));
    EXPECT_FALSE(world->is_running(handle));
}

TEST_F(RoutineTest, WaitForGoesOnOnceTheOtherRoutineHasEnded) {
    Host& h = host();
    const RoutineHandle waited = h.start_routine(wait_then_mark(&h, false, 0.3));
    h.start_routine(wait_for_other(&h, waited));
    // The first routine needs three frames for its 0.3 s. The one waiting for it goes on in that
    // same frame, not one later.
    world.frames(4);
    EXPECT_THAT(journal, ElementsAre("waited@3", "other ended@3"));
}

TEST_F(RoutineTest, WaitForAnEndedOrEmptyHandleGoesOnAtOnce) {
    Host& h = host();
    const RoutineHandle ended = h.start_routine(h.TwoFrames());
    world.frames(2);
    ASSERT_FALSE(world->is_running(ended));
    // TwoFrames has left its own entries; clearing them leaves only what the waiting routines
    // write. Both of those finish inside start_routine, which is why their entries carry frame 2
    // without another step.
    journal.clear();
    h.start_routine(wait_for_other(&h, ended));
    h.start_routine(wait_for_other(&h, RoutineHandle{}));
    EXPECT_THAT(journal, ElementsAre("other ended@2", "other ended@2"));
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsWithOneLoggedError) {
    testing_support::LogCapture log;
    Host& h = host();
    const RoutineHandle failing = h.start_routine(fail_in_second_step());
    const RoutineHandle other = h.start_routine(h.EveryFrame("tick"));
    // The exception comes in frame 1, and the ticks of frames 1 and 2 show that the other routine
    // missed no step because of it.
    world.frames(2);
    EXPECT_FALSE(world->is_running(failing));
    EXPECT_TRUE(world->is_running(other));
    EXPECT_THAT(journal, ElementsAre("tick@1", "tick@2"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], testing::HasSubstr("the oven is cold"));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatRoutine) {
    Host& h = host();
    const RoutineHandle a = h.start_routine(h.EveryFrame("a"));
    const RoutineHandle b = h.start_routine(h.EveryFrame("b"));
    world.frames(1);
    h.stop_routine(a);
    world.frames(1);
    EXPECT_THAT(journal, ElementsAre("a@1", "b@1", "b@2"));
    EXPECT_FALSE(world->is_running(a));
    EXPECT_TRUE(world->is_running(b));
}

TEST_F(RoutineTest, StopAllRoutinesEndsEveryRoutineOfThatHostOnly) {
    Host& h = host("h");
    Host& other = host("other");
    h.start_routine(h.EveryFrame("a"));
    h.start_routine(h.EveryFrame("b"));
    other.start_routine(other.EveryFrame("other"));
    // EveryFrame waits before it first marks, so routines stopped before any frame leave no entry
    // at all.
    h.stop_all_routines();
    world.frames(1);
    EXPECT_THAT(journal, ElementsAre("other@1"));
}

struct HostChange {
    const char* name;
    // Called once, after the routine has started and before the two frames run.
    void (*apply)(World&, Host&);
    // Steps the routine takes in the two frames after the change.
    std::size_t steps;
};

// Names the case in test output.
void PrintTo(const HostChange& c, std::ostream* os) {
    *os << c.name;
}

class RoutineHostTest : public RoutineTest, public testing::WithParamInterface<HostChange> {};

TEST_P(RoutineHostTest, RoutinesEndWithTheirObjectNotWithTheBehavioursFlag) {
    Object& parent = world->create_object("parent");
    // The host sits below a parent so that the ancestor case has something to deactivate.
    Host& h = host("host", &parent);
    const RoutineHandle handle = h.start_routine(h.EveryFrame("tick"));
    GetParam().apply(*world, h);
    world.frames(2);
    EXPECT_EQ(journal.size(), GetParam().steps);
    // EveryFrame marks once per frame, so two steps mean that the routine outlived both frames;
    // with fewer it must have ended.
    EXPECT_EQ(world->is_running(handle), GetParam().steps == 2);
}

void deactivate(World&, Host& h) {
    h.object().set_active(false);
}
void deactivate_parent(World&, Host& h) {
    h.object().parent()->set_active(false);
}
// No frame passes between the two calls, so the routine has to end at the deactivation itself; a
// check made in the next frame would find the object active again.
void deactivate_and_reactivate(World&, Host& h) {
    h.object().set_active(false);
    h.object().set_active(true);
}
void destroy_object(World& w, Host& h) {
    w.destroy(h.object());
}
void disable_behaviour(World&, Host& h) {
    h.set_enabled(false);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RoutineHostTest,
    testing::Values(HostChange{"DeactivatingTheObjectStops", deactivate, 0},
                    HostChange{"DeactivatingAnAncestorStops", deactivate_parent, 0},
                    HostChange{"ReactivatingDoesNotRestart", deactivate_and_reactivate, 0},
                    // Destruction takes effect at the end of the frame; until then it goes on.
                    HostChange{"DestroyingTheObjectStopsAtTheEndOfTheFrame", destroy_object, 1},
                    HostChange{"DisablingTheBehaviourKeepsItRunning", disable_behaviour, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, EndOfFrameResumesAfterTheFramesDrawing) {
    JournalHooks hooks;
    // TestWorld gives access to its World through * and ->, so this is the address of the inner
    // World.
    hooks.world = &*world;
    hooks.journal = &journal;
    world->add_hooks(hooks);
    Host& h = host();
    h.start_routine(h.WaitForEndOfFrame());
    world.frames(2);
    // The hooks are a local that dies before the fixture's world, so they have to be taken out
    // first.
    world->remove_hooks(hooks);
    // Physics steps are of no interest here. What is left shows the routine going on after the
    // drawing of frame 1 and, having waited only once, not again in frame 2.
    std::erase_if(journal, [](const std::string& e) { return e.starts_with("fixed"); });
    EXPECT_THAT(journal, ElementsAre("render@1", "end of frame@1", "render@2"));
}

TEST_F(RoutineTest, FixedStepResumesAfterTheNextPhysicsStep) {
    JournalHooks hooks;
    hooks.world = &*world;
    hooks.journal = &journal;
    world->add_hooks(hooks);
    world->time().set_fixed_frame_delta(0.04); // two physics steps per frame
    Host& h = host();
    h.start_routine(h.WaitForFixedStep());
    world.frames(1);
    world->remove_hooks(hooks);
    // Without the drawing entry the order is plain: the routine goes on between the two physics
    // steps of the frame, not after both.
    std::erase(journal, "render@1");
    EXPECT_THAT(journal, ElementsAre("fixed@1", "after fixed step@1", "fixed@1"));
}

} // namespace
