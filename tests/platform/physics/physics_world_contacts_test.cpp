/*
 * Checks when trigger contacts begin, last and end, and who is told. The fixture builds objects in
 * a small world whose frame is one fixed step long, so a test moves or switches something, steps,
 * and compares the strings that ContactProbe wrote down. ContactReaction instead runs a test's own
 * code from inside an event, which lets the last test disable, destroy or replace things while
 * contacts are still being handed out. Destroyed objects go at the end of a frame, so clearing up
 * between cases takes a step as well.
 */
#include "platform/physics/physics.h"
#include "test_world.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;
using testing_support::TestWorld;

namespace {

// Records the trigger events it hears as "enter other", "stay other", "exit other".
struct ContactProbe : Behaviour {
    // In the order heard. Names are copied into the text as an event arrives, so the record stays
    // readable after the other object is gone.
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& c) override { heard.push_back("enter " + c.object().name); }
    void OnTriggerStay(Collider& c) override { heard.push_back("stay " + c.object().name); }
    void OnTriggerExit(Collider& c) override { heard.push_back("exit " + c.object().name); }
};

// Its members are public because the tables' build and arm functions are plain lambdas that get
// the fixture as an argument.
class PhysicsTriggerTest : public testing::Test {
public:
    template <class Shape>
    Shape& add(const std::string& name, Vector3 position, Object* parent = nullptr) {
        // Each call makes a fresh object for its collider, so tests that need two colliders on one
        // object add the second themselves.
        Object& o = world->create_object(name, parent);
        o.transform().set_position(position);
        return *o.add_component<Shape>();
    }
    static ContactProbe& listen(Object& o) { return *o.add_component<ContactProbe>(); }
    // One frame of 0.02 s: exactly one fixed step.
    void step() { world->step(); }

    // The frame length equals the fixed step, so the number of step() calls is also the number of
    // rounds of trigger events.
    TestWorld world{{"A"}, Time::fixed_delta};
};

TEST_F(PhysicsTriggerTest, EnterStayAndExitReachBothSides) {
    BoxCollider& zone = add<BoxCollider>("zone", {0, 0, 0});
    zone.isTrigger = true;
    SphereCollider& ball = add<SphereCollider>("ball", {-3, 0, 0});
    ContactProbe& zone_ears = listen(zone.object());
    ContactProbe& ball_ears = listen(ball.object());
    step();
    // The centre is now 0.3 from the zone's face at x = -0.5, less than the ball's radius, so the
    // next step finds a new contact.
    ball.transform().set_position({-0.8f, 0, 0});
    step();
    // Nothing moved since the last step, which is what turns the second report into a stay.
    step();
    ball.transform().set_position({3, 0, 0});
    step();
    // One step more than the exit needs, to show that it is not sent again.
    step();
    EXPECT_THAT(zone_ears.heard, ElementsAre("enter ball", "stay ball", "exit ball"));
    EXPECT_THAT(ball_ears.heard, ElementsAre("enter zone", "stay zone", "exit zone"));
}

struct PairCase {
    const char* name;
    std::function<void(PhysicsTriggerTest&)> build;
    bool touch;
};

TEST_F(PhysicsTriggerTest, ShapesTouchOnlyWhereTheyMeet) {
    const auto turned_box = [](float x) {
        // x is captured by value because the build function runs later, when the outer call has
        // returned. At 1.2 the corner reaches 1.2 - 0.707 = 0.493, inside the face at 0.5; at 1.25
        // it stops at 0.543.
        return [x](PhysicsTriggerTest& t) {
            t.add<BoxCollider>("a", {0, 0, 0}).isTrigger = true;
            t.add<BoxCollider>("b", {x, 0, 0}).transform().set_euler_angles({0, 0, 45});
        };
    };
    const auto line_through = [](float y) {
        return [y](PhysicsTriggerTest& t) {
            t.add<BoxCollider>("a", {0, 0, 0}).isTrigger = true;
            // None of the three points lies in the box, which spans -0.5..0.5, and the first
            // segment ends at x = -2. Only the second segment crosses it, so a test of points
            // alone, or of the first segment, would miss the contact.
            t.add<EdgeCollider2D>("b", {0, y, 0}).points = {{-3, 0}, {-2, 0}, {2, 0}};
        };
    };
    const PairCase cases[] = {
        // The turned box's corner reaches 0.707 towards the other's face at 0.5.
        {"a turned box's corner inside the face", turned_box(1.2f), true},
        {"a turned box's corner short of the face", turned_box(1.25f), false},
        {"a line through a box", line_through(0.4f), true},
        {"a line beside a box", line_through(0.6f), false},
        {"a ball on a line",
         [](PhysicsTriggerTest& t) {
             t.add<SphereCollider>("a", {0, 0.45f, 0}).isTrigger = true;
             t.add<EdgeCollider2D>("b", {0, 0, 0});
         },
         true},
        {"two solid boxes",
         [](PhysicsTriggerTest& t) {
             // Neither box is a trigger, so their overlap produces no trigger event.
             t.add<BoxCollider>("a", {0, 0, 0});
             t.add<BoxCollider>("b", {0.5f, 0, 0});
         },
         false},
        {"two triggers on one object",
         [](PhysicsTriggerTest& t) {
             BoxCollider& a = t.add<BoxCollider>("a", {0, 0, 0});
             a.isTrigger = true;
             a.object().add_component<SphereCollider>()->isTrigger = true;
         },
         false},
    };
    for (const auto& c : cases) {
        // The loop walks a copy of the roots, so it does not depend on what destroy does to the
        // world's own list.
        for (const auto& root : std::vector(world->roots())) {
            world->destroy(*root);
        }
        // Lets the previous case's objects go, so that find_object("a") below can only find the
        // new one.
        step();
        c.build(*this);
        // Added after the build but before the first step, in time to hear an enter.
        ContactProbe& ears = listen(*world->find_object("a"));
        step();
        EXPECT_EQ(!ears.heard.empty(), c.touch) << c.name;
    }
}

// The listener sits two levels above the colliders, on the object with the body. The slices
// overlap and are both triggers, but they belong to the same body, so the sauce is the one contact
// to report. The sauce touches only the slice at 0; the other slice starts 0.9 from its centre.
TEST_F(PhysicsTriggerTest, ABodyHearsItsChildrenWhoDoNotTouchEachOther) {
    Object& pizza = world->create_object("pizza");
    pizza.add_component<RigidbodyMarker>();
    ContactProbe& pizza_ears = listen(pizza);
    Object& crust = world->create_object("crust", &pizza);
    add<BoxCollider>("slice", {0, 0, 0}, &crust).isTrigger = true;
    add<BoxCollider>("other slice", {0.5f, 0, 0}, &crust).isTrigger = true;
    add<SphereCollider>("sauce", {-0.9f, 0, 0});
    step();
    EXPECT_THAT(pizza_ears.heard, ElementsAre("enter sauce"));
}

TEST_F(PhysicsTriggerTest, ACollidersLeavingSendsExitAtOnceAndNothingAfter) {
    BoxCollider& zone = add<BoxCollider>("zone", {0, 0, 0});
    zone.isTrigger = true;
    ContactProbe& zone_ears = listen(zone.object());
    SphereCollider& ball = add<SphereCollider>("ball", {0, 0, 0});
    ContactProbe& ball_ears = listen(ball.object());
    BoxCollider& crate = add<BoxCollider>("crate", {0.2f, 0, 0});
    step();
    // Drops the enters, since only what follows the ball's leaving matters here.
    zone_ears.heard.clear();
    ball_ears.heard.clear();

    // No step comes between this and the checks: the exits are sent from within set_enabled.
    ball.set_enabled(false);
    EXPECT_THAT(zone_ears.heard, ElementsAre("exit ball"));
    EXPECT_THAT(ball_ears.heard, ElementsAre("exit zone")) << "its object is still active";
    // The collider is switched on again under an inactive object, so it still takes no part and no
    // new enter may follow.
    ball.object().set_active(false);
    ball.set_enabled(true);
    world->destroy(crate.object());
    step(); // the crate still touches in this frame's fixed step and goes at its end
    EXPECT_THAT(zone_ears.heard, ElementsAre("exit ball", "stay crate", "exit crate"));
    step();
    EXPECT_THAT(zone_ears.heard, ElementsAre("exit ball", "stay crate", "exit crate"));
    EXPECT_THAT(ball_ears.heard, ElementsAre("exit zone"));
}

TEST_F(PhysicsTriggerTest, AnInactiveSideHearsNothing) {
    BoxCollider& zone = add<BoxCollider>("zone", {0, 0, 0});
    zone.isTrigger = true;
    ContactProbe& zone_ears = listen(zone.object());
    SphereCollider& ball = add<SphereCollider>("ball", {0, 0, 0});
    ContactProbe& ball_ears = listen(ball.object());
    // This disables the listener and not the collider, so the contact itself still begins and the
    // zone hears of it.
    ball_ears.set_enabled(false);
    step();
    EXPECT_THAT(ball_ears.heard, IsEmpty()) << "a disabled behaviour is not told";
    ball_ears.set_enabled(true);
    // The probe is enabled again by now, but its object is inactive, so the exit reaches the
    // zone's side alone. When just the collider was disabled, in the test above, the ball's side
    // did hear it.
    ball.object().set_active(false);
    EXPECT_THAT(zone_ears.heard, ElementsAre("enter ball", "exit ball"));
    EXPECT_THAT(ball_ears.heard, IsEmpty());
}

// Does what a test asks when it hears a contact begin or end.
struct ContactReaction : Behaviour {
    // Either function may stay empty, and that event is then ignored.
    std::function<void(Collider&)> on_enter;
    std::function<void(Collider&)> on_exit;
    void OnTriggerEnter(Collider& c) override {
        if (on_enter) {
            on_enter(c);
        }
    }
    void OnTriggerExit(Collider& c) override {
        if (on_exit) {
            on_exit(c);
        }
    }
};

// Colliders that leave from inside contact callbacks: from the step's own events, from the exits
// a leaving collider sends, while a query's answer is walked, during the end of frame's
// destruction. Nothing may be heard from a collider after it left, and the world's registry
// must still hold exactly the colliders taking part.
TEST_F(PhysicsTriggerTest, CollidersLeavingFromInsideContactCallbacks) {
    // What the reactions act on. They hold references to this table, so it has to outlive the
    // objects they sit on.
    struct Table {
        Collider* zone;
        Collider* ball;
        Collider* slice;
        // A handle: it is gone before some of the exits that name it.
        Handle<Object> pizza;
        // Sits on the zone's object, so the Collider passed to its functions is the one touching
        // the zone.
        ContactReaction* reaction;
    };
    struct Case {
        const char* name;
        // Runs once the colliders and probes are in place and before the first step.
        std::function<void(PhysicsTriggerTest&, Table&)> arm;
    };
    const Case cases[] = {
        {"the other side switched off on enter",
         [](PhysicsTriggerTest&, Table& t) {
             t.reaction->on_enter = [](Collider& other) { other.set_enabled(false); };
         }},
        {"the zone switching itself off on its first enter",
         [](PhysicsTriggerTest&, Table& t) {
             t.reaction->on_enter = [&t](Collider&) { t.zone->set_enabled(false); };
         }},
        {"everything an overlap finds switched off while its answer is walked",
         [](PhysicsTriggerTest& test, Table& t) {
             t.reaction->on_enter = [&test](Collider&) {
                 // The sphere of radius 5 takes in the zone, the ball and the slice. Each one
                 // switched off may send exits while the list is still being walked.
                 for (Collider* c : test.world->system<PhysicsWorld>().overlap_sphere({}, 5)) {
                     c->set_enabled(false);
                 }
             };
         }},
        {"the other's object destroyed on enter, the zone's on exit",
         [](PhysicsTriggerTest& test, Table& t) {
             t.reaction->on_enter = [&test](Collider& other) {
                 test.world->destroy(other.object());
             };
             t.reaction->on_exit = [&test, &t](Collider&) {
                 test.world->destroy(t.zone->object());
             };
         }},
        {"the leaving side switched on again by its own exit",
         [](PhysicsTriggerTest&, Table& t) {
             // The exit undoes the switching off that caused it, so the contact can begin afresh
             // in the steps that follow.
             t.reaction->on_enter = [](Collider& other) { other.set_enabled(false); };
             t.reaction->on_exit = [](Collider& other) { other.set_enabled(true); };
         }},
        {"a body destroyed by the exit of one of its children",
         [](PhysicsTriggerTest& test, Table& t) {
             // Making the slice inactive sends its exit at once, and that exit destroys the
             // slice's own parent while the slice is still leaving.
             t.reaction->on_enter = [&t](Collider& other) {
                 if (&other == t.slice) {
                     t.slice->object().set_active(false);
                 }
             };
             t.reaction->on_exit = [&test, &t](Collider&) {
                 // Exits also arrive after the pizza is gone, when the handle gives null.
                 if (Object* pizza = t.pizza.get()) {
                     test.world->destroy(*pizza);
                 }
             };
         }},
        {"the scene replaced at once by an enter heard below a body",
         [](PhysicsTriggerTest& test, Table& t) {
             // The scene to be opened is empty, so all three colliders vanish in the middle of
             // handing out events. The slice becomes a trigger with its own reaction because this
             // enter has to be heard below the pizza's body.
             test.world.assets.write("scenes/A.json", R"({"objects": []})");
             t.slice->isTrigger = true;
             t.slice->object().add_component<ContactReaction>()->on_enter = [&test](Collider&) {
                 test.world->open_scene(0);
             };
         }},
        {"the zone's object made inactive by an exit",
         [](PhysicsTriggerTest&, Table& t) {
             t.reaction->on_enter = [](Collider& other) { other.set_enabled(false); };
             t.reaction->on_exit = [&t](Collider&) { t.zone->object().set_active(false); };
         }},
    };
    for (const Case& c : cases) {
        Table t{};
        BoxCollider& zone = add<BoxCollider>("zone", {0, 0, 0});
        zone.isTrigger = true;
        t.zone = &zone;
        t.reaction = zone.object().add_component<ContactReaction>();
        t.ball = &add<SphereCollider>("ball", {0.3f, 0, 0});
        Object& pizza = world->create_object("pizza");
        pizza.add_component<RigidbodyMarker>();
        t.pizza = &pizza;
        t.slice = &add<BoxCollider>("slice", {-0.3f, 0, 0}, &pizza);
        // Handles, because a case may destroy any of these before the checks below look at them.
        std::vector<Handle<Collider>> made{t.zone, t.ball, t.slice};
        std::vector<Handle<ContactProbe>> ears;
        for (Collider* collider : {t.zone, t.ball, t.slice}) {
            ears.emplace_back(&listen(collider->object()));
        }
        c.arm(*this, t);
        // Four steps leave room for an enter, the exit it causes and a contact that starts again.
        for (int i = 0; i < 4; ++i) {
            step();
        }
        // Filled in order of creation, the order in which overlap_sphere answers, so the two lists
        // can be compared directly. The sphere of radius 100 holds everything the case made, so a
        // collider that left but is still registered, or one wrongly dropped, shows up as a
        // difference.
        std::vector<Collider*> taking_part;
        for (const auto& handle : made) {
            if (handle && handle->is_active_and_enabled()) {
                taking_part.push_back(handle.get());
            }
        }
        EXPECT_EQ(world->system<PhysicsWorld>().overlap_sphere({}, 100), taking_part) << c.name;
        for (const auto& probe : ears) {
            if (!probe) {
                continue;
            }
            // Whatever a side heard, an exit is never followed by a stay of the same contact.
            const auto& heard = probe->heard;
            for (std::size_t i = 0; i + 1 < heard.size(); ++i) {
                // The five characters cut off are "exit ", so after "exit ball" the next entry
                // must not be "stay ball". An "enter ball" is allowed, as a collider may come
                // back.
                if (heard[i].starts_with("exit ")) {
                    EXPECT_NE(heard[i + 1], "stay " + heard[i].substr(5))
                        << c.name << ": " << probe->object().name;
                }
            }
        }
        // Cleared while the table the callbacks use is still there.
        for (const auto& root : std::vector(world->roots())) {
            world->destroy(*root);
        }
        // Destruction finishes inside this step, and exits sent then still run reactions that
        // refer to `t`, so it has to happen before the end of the loop body.
        step();
    }
}

} // namespace
