/*
 * Drives a small test world frame by frame and checks the order and timing of what its objects and
 * components do. Many tests attach probes whose callbacks append "tag:Callback" entries to one
 * static journal, step the world, then compare the journal with an exact ordered list, clearing it
 * between stages. Waking and enabling happen at once, while destruction and asynchronous scene
 * loads wait for a step. Later tests use small components of their own for scene changes and
 * exceptions, and a few check transforms, angles and the clock without the fixture.
 */
#include "platform/engine/probe.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"
#include "test_world.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestProbe;
using testing_support::TestWorld;

namespace {

class WorldTest : public testing::Test {
protected:
    // The journal is shared by all probes and outlives a test, so entries left by an earlier test
    // would break the exact comparisons here.
    void SetUp() override { TestProbe::calls().clear(); }
    std::vector<std::string>& calls() { return TestProbe::calls(); }
    // The tag is set before attaching because attaching to an active object runs Awake and
    // OnEnable at once, and both write the tag. The returned reference stays good after the local
    // pointer goes, as the object holds the component from then on; it must not be used once the
    // component is destroyed.
    TestProbe& probe(Object& o, const std::string& tag) {
        auto p = std::make_shared<TestProbe>();
        p->tag = tag;
        o.attach(p);
        return *p;
    }
    TestWorld world;
};

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
    Object& o = world->create_object("o");
    probe(o, "a");
    EXPECT_THAT(calls(), ElementsAre("a:Awake", "a:OnEnable"));
    calls().clear();
    world->step();
    EXPECT_THAT(calls(), ElementsAre("a:Start", "a:Update", "a:LateUpdate"));
    calls().clear();
    // Going inactive gives OnDisable and coming back gives OnEnable, with no second Awake or Start
    // and no updates from the frame in between. The destroy is only queued, so OnDisable and
    // OnDestroy show up at the end of the next step, after that frame's updates.
    o.set_active(false);
    world->step();
    o.set_active(true);
    world->destroy(o);
    EXPECT_THAT(calls(), ElementsAre("a:OnDisable", "a:OnEnable"));
    calls().clear();
    world->step();
    EXPECT_THAT(calls(), ElementsAre("a:Update", "a:LateUpdate", "a:OnDisable", "a:OnDestroy"));
}

TEST_F(WorldTest, StartWaitsForTheFrameAfterCreation) {
    Object& o = world->create_object("o");
    world->step();
    // Attached between two frames, so Awake and OnEnable are already in the journal when it is
    // cleared. Start is left for the next step, where it comes just before the first Update.
    probe(o, "late");
    calls().clear();
    world->step();
    EXPECT_THAT(calls(), ElementsAre("late:Start", "late:Update", "late:LateUpdate"));
}

TEST_F(WorldTest, InactiveObjectsWakeOnFirstActivation) {
    Object& parent = world->create_object("parent");
    // The child is active itself but sits under an inactive parent, so attaching the probe runs no
    // callback. Awake stays owed until the parent is switched on, and then comes before OnEnable.
    parent.set_active(false);
    Object& child = world->create_object("child", &parent);
    probe(child, "c");
    EXPECT_TRUE(calls().empty());
    parent.set_active(true);
    EXPECT_THAT(calls(), ElementsAre("c:Awake", "c:OnEnable"));
}

TEST_F(WorldTest, DestroyIsDeferredAndEmptiesHandles) {
    Object& o = world->create_object("o");
    Object& child = world->create_object("child", &o);
    Handle<Object> handle(&o);
    Handle<Object> child_handle(&child);
    // The three handles cover the destroyed object, its child and a component on that child:
    // destroying the root has to empty them all.
    Handle<TestProbe> probe_handle(&probe(child, "p"));
    world->destroy(o);
    EXPECT_TRUE(handle) << "the target works until the end of the frame";
    world->step();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(child_handle);
    EXPECT_FALSE(probe_handle);
    EXPECT_EQ(world->find_object("o"), nullptr);
}

TEST_F(WorldTest, DestroyedInAwakeGetsNoEnableOrStart) {
    Object& o = world->create_object("o");
    auto component = std::make_shared<TestProbe>();
    component->tag = "d";
    // Awake runs inside attach, so this flag has to be set beforehand, which the probe() helper
    // gives no chance to do. Having been awake, the component still gets OnDestroy; never having
    // been enabled, it gets no OnDisable.
    component->destroy_self_in_awake = true;
    o.attach(component);
    world->step();
    EXPECT_THAT(calls(), ElementsAre("d:Awake", "d:OnDestroy"));
}

TEST_F(WorldTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    Object& outside = world->create_object("outside");
    Object& original = world->create_object("Tile");
    Object& child = world->create_object("Icon", &original);
    child.transform().set_local_position({1, 2, 3});
    TestProbe& p = probe(original, "t");
    p.value = 7;
    // One reference leads out of the copied tree, while points and peer lead into it, to a child's
    // transform and to the component itself. If the inner ones were copied as they are, the clone
    // would act on parts of the original.
    p.other = Handle<Object>(&outside);
    p.points = {Handle<Transform>(&child.transform())};
    p.peer = Handle<TestProbe>(&p);

    Object& copy = world->instantiate(original);
    auto* cp = copy.get_component<TestProbe>();
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(copy.name, "Tile (Clone)");
    EXPECT_EQ(copy.children().at(0)->name, "Icon");
    EXPECT_EQ(cp->value, 7);
    EXPECT_EQ(cp->other.get(), &outside) << "references out of the tree stay";
    EXPECT_EQ(cp->points.at(0).get(), &copy.children().at(0)->transform())
        << "references into the tree move";
    EXPECT_EQ(cp->peer.get(), cp);
    EXPECT_EQ(copy.children().at(0)->transform().local_position(), Vector3(1, 2, 3));
    EXPECT_EQ(original.name, "Tile");
}

TEST_F(WorldTest, KeptObjectsSurviveSceneLoads) {
    world.assets.write("scenes/A.json", R"({"objects":[{"name":"InA"}]})");
    world.assets.write("scenes/B.json", R"({"objects":[{"name":"InB"}]})");
    world->open_scene(0);
    Object& kept = world->create_object("Kept");
    world->keep_across_loads(kept);
    // Scene 0 is A and scene 1 is B. open_scene has its objects in place when it returns, but this
    // load leaves the old scene running until the next step, which swaps the scenes and spares the
    // kept object.
    auto load = world->load_scene_async(1);
    EXPECT_FALSE(load->is_done());
    EXPECT_NE(world->find_object("InA"), nullptr);
    world->step();
    EXPECT_TRUE(load->is_done());
    EXPECT_TRUE(load->succeeded());
    EXPECT_EQ(world->find_object("InA"), nullptr);
    EXPECT_NE(world->find_object("InB"), nullptr);
    EXPECT_NE(world->find_object("Kept"), nullptr);
    EXPECT_EQ(world->scene_index(), 1);
}

TEST_F(WorldTest, UnknownSceneNumberIsLoggedAndDone) {
    LogCapture log;
    auto load = world->load_scene_async(9);
    // The failed load is done without a step, so code that waits for is_done() does not wait
    // forever; succeeded() tells the two outcomes apart.
    EXPECT_TRUE(load->is_done());
    EXPECT_FALSE(load->succeeded());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("unknown scene number 9"));
}

TEST_F(WorldTest, InvocationByNameRunsWhenDueAndCanBeCancelled) {
    Object& o = world->create_object("o");
    TestProbe& p = probe(o, "i");
    p.invoke("Ping", 0.25f);
    EXPECT_TRUE(p.is_invoking("Ping"));
    o.set_active(false); // invocations keep running on inactive objects
    calls().clear();
    // The call is due after 0.25 seconds: two test frames fall short of that and the third reaches
    // it.
    world.frames(2);
    EXPECT_TRUE(calls().empty());
    world.frames(1);
    EXPECT_THAT(calls(), ElementsAre("i:Ping"));
    EXPECT_FALSE(p.is_invoking("Ping"));

    p.invoke("Ping", 0.1f);
    p.cancel_invoke("Ping");
    calls().clear();
    world.frames(3);
    EXPECT_TRUE(calls().empty());
}

TEST_F(WorldTest, InvocationsRunInDueOrderThenScheduleOrder) {
    Object& o = world->create_object("o");
    TestProbe& a = probe(o, "a");
    TestProbe& b = probe(o, "b");
    // The call due at 0.05 runs first although it is scheduled last. The two due at 0.1 tie and
    // keep their scheduling order, b before a, even though a was attached first.
    b.invoke("Ping", 0.1f);
    a.invoke("Ping", 0.1f);
    b.invoke("Ping", 0.05f);
    calls().clear();
    world.frames(1);
    // The frame also writes Start, Update and LateUpdate entries; only the Ping entries matter
    // here.
    std::erase_if(calls(), [](const std::string& c) { return !c.ends_with("Ping"); });
    EXPECT_THAT(calls(), ElementsAre("b:Ping", "b:Ping", "a:Ping"));
}

// Notes `what` in the probes' journal once `wait` is over.
Routine note_after(detail::WaitAwaiter wait, std::string what) {
    // Both parameters are taken by value and so live in the coroutine's own frame. A reference to
    // the caller's temporary string would dangle by the time the wait is over.
    co_await wait;
    TestProbe::calls().push_back(what);
}

// Within a frame: routines after the physics step, updates, due invocations (by due time),
// routines (in the order they were started), late updates, then routines at the end of the frame.
TEST_F(WorldTest, AFrameRunsUpdatesInvocationsAndRoutinesInItsFixedOrder) {
    Object& o = world->create_object("o");
    TestProbe& p = probe(o, "p");
    TestProbe& q = probe(o, "q");
    // Uses up the Start callbacks, so the measured frame holds only what recurs.
    world->step();
    calls().clear();
    // Work is queued out of its expected order on purpose. Ping on q is due at 0.02 and so beats
    // p's at 0.05, though scheduled later. The two routines that resume after the invocations go
    // by start order instead: "waited" was started before "next frame".
    p.start_routine(note_after(end_of_frame(), "routine:end of frame"));
    p.start_routine(note_after(wait_seconds(0.05), "routine:waited"));
    q.start_routine(note_after(next_frame(), "routine:next frame"));
    p.start_routine(note_after(fixed_step(), "routine:fixed step"));
    p.invoke("Ping", 0.05f);
    q.invoke("Ping", 0.02f);
    world->step();
    EXPECT_THAT(calls(), ElementsAre("routine:fixed step", "p:Update", "q:Update", "q:Ping",
                                     "p:Ping", "routine:waited", "routine:next frame",
                                     "p:LateUpdate", "q:LateUpdate", "routine:end of frame"));
}

TEST_F(WorldTest, InvokingAnUnknownMethodLogsAndSkips) {
    LogCapture log;
    Object& o = world->create_object("o");
    probe(o, "u").invoke("NoSuchMethod", 0);
    // The second frame shows that the failed call is dropped after one error and not tried again.
    world.frames(2);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("NoSuchMethod"));
}

TEST_F(WorldTest, ActionListsCallMethodsAndSkipUnknownOnes) {
    LogCapture log;
    Object& o = world->create_object("o");
    TestProbe& target = probe(o, "t");
    ActionList list;
    // The first entry names the component type and the third leaves it empty, yet both reach the
    // probe's Add: 3 + 4 = 7. The sum also shows that the unknown method between them does not
    // stop the rest of the list.
    list.calls.push_back({Handle<Object>(&o), "TestProbe", "Add", {Json(3), {}}});
    list.calls.push_back({Handle<Object>(&o), "", "Missing", {}});
    list.calls.push_back({Handle<Object>(&o), "", "Add", {Json(4), {}}});
    list.Invoke();
    EXPECT_EQ(target.value, 7);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("Missing"));
    EXPECT_EQ(list.problems().size(), 1u);
}

TEST_F(WorldTest, ActionListsSwitchTheirTargetObjectsOnAndOff) {
    LogCapture log;
    Object& button = world->create_object("HomeButton");
    button.set_active(false);
    ActionList list;
    // The type name "Object" aims the call at the object itself instead of one of its components,
    // and it works while that object is inactive.
    list.calls.push_back({Handle<Object>(&button), "Object", "SetActive", {Json(true), {}}});
    list.Invoke();
    EXPECT_TRUE(button.active_self());
    list.calls[0].arg.value = false;
    list.Invoke();
    EXPECT_FALSE(button.active_self());
    // problems() finds the bad entry before the list is run and logs nothing itself; the single
    // error comes from Invoke.
    list.calls.push_back({Handle<Object>(&button), "Object", "Explode", {}});
    EXPECT_EQ(list.problems().size(), 1u);
    list.Invoke();
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("Explode"));
}

TEST(TransformTest, WorldPoseFollowsParentsAndReparentingKeepsIt) {
    TestWorld world;
    Object& parent = world->create_object("parent");
    Object& child = world->create_object("child", &parent);
    // The parent's quarter turn about z carries the child's local (1, 0, 0) to (0, 1, 0), and
    // adding the parent's position gives (10, 1, 0). Detaching must rewrite the local values so
    // that this world pose stays the same.
    parent.transform().set_position({10, 0, 0});
    parent.transform().set_euler_angles({0, 0, 90});
    child.transform().set_local_position({1, 0, 0});
    const Vector3 p = child.transform().position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.y, 1, 1e-4);
    child.transform().set_parent(nullptr);
    EXPECT_NEAR(child.transform().position().y, 1, 1e-4);
    EXPECT_NEAR(child.transform().euler_angles().z, 90, 1e-3);
}

TEST(EulerTest, AnglesRoundTripInZxyOrder) {
    const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 45, 180}, {0, 270, 0}, {80, 0, 300}};
    for (const Vector3& c : cases) {
        const Quaternion q = euler_to_quaternion(c);
        const Quaternion back = euler_to_quaternion(quaternion_to_euler(q));
        // Rotations are compared, not angles, because different angle triples can describe the
        // same turn. A quaternion and its negative are also the same rotation, hence the absolute
        // value of the dot product.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-4) << c.x << "," << c.y << "," << c.z;
    }
    // z first, then x: a z turn of 90 then an x turn of 90 sends +x to +y, then to +z.
    const Vector3 v = euler_to_quaternion({90, 0, 90}) * Vector3(1, 0, 0);
    EXPECT_NEAR(v.z, 1, 1e-4);
    // Angles past the half turn wrap to the negative side, 270 - 360 = -90, while 180 itself stays
    // positive.
    EXPECT_FLOAT_EQ(signed_angle(270), -90);
    EXPECT_FLOAT_EQ(signed_angle(180), 180);
}

} // namespace

namespace {

// A one-per-scene service as the game writes them: a second copy removes itself at creation.
struct SingleService : Behaviour {
    // Static, so it lasts from one scene to the next. That works because a handle goes empty when
    // its target is destroyed, where a plain pointer would dangle.
    inline static Handle<SingleService> instance;
    // An empty handle means the place is free and this copy takes it. If the handle still held the
    // old scene's service when a new scene wakes, the new service would remove itself and none
    // would be left.
    void Awake() override {
        if (instance && instance.get() != this) {
            world().destroy(object());
            return;
        }
        instance = this;
    }
    static void Reflect(TypeBuilder<SingleService>&) {}
};
// The scene texts below create this component by its type name, so it has to be registered.
REGISTER_COMPONENT(SingleService);

// A component whose last words open another scene, as a "leave the level" button's might.
struct LeavesOnDestroy : Behaviour {
    void OnDestroy() override { world().open_scene(1); }
    static void Reflect(TypeBuilder<LeavesOnDestroy>&) {}
};
REGISTER_COMPONENT(LeavesOnDestroy);

TEST_F(WorldTest, AComponentWhoseOnDestroyOpensASceneIsRemovedSafely) {
    // Opening the scene destroys the component's own object while the component is being
    // destroyed; the sanitizers would report any use of either after that.
    world.assets.write(
        "scenes/A.json",
        R"({"objects":[{"name":"Door","components":[{"type":"LeavesOnDestroy"}]}]})");
    world.assets.write("scenes/B.json", R"({"objects":[{"name":"Next"}]})");
    world->open_scene(0);
    Object* door = world->find_object("Door");
    ASSERT_NE(door, nullptr);
    // Destroys the component alone, not its object. The step then runs OnDestroy, which opens
    // scene 1 and takes Door away in the middle of that removal.
    world->destroy(*door->get_component<LeavesOnDestroy>());
    world->step();
    EXPECT_EQ(world->find_object("Door"), nullptr);
    EXPECT_NE(world->find_object("Next"), nullptr);
}

TEST_F(WorldTest, HandlesIntoTheOldSceneAreEmptyWhenTheNewSceneWakes) {
    const char* scene =
        R"({"objects":[{"name":"Service","components":[{"type":"SingleService"}]}]})";
    world.assets.write("scenes/A.json", scene);
    world.assets.write("scenes/B.json", scene);
    world->open_scene(0);
    SingleService* first = SingleService::instance.get();
    world->load_scene_async(1);
    world->step();
    // A destroy is deferred, so this extra step gives a service that wrongly removed itself time
    // to vanish before the checks below.
    world->step();
    ASSERT_TRUE(SingleService::instance);
    EXPECT_NE(SingleService::instance.get(), first) << "the new scene's service took over";
    EXPECT_NE(world->find_object("Service"), nullptr);
}

// Throws from the one callback it is told to, counting the calls that got through.
struct Thrower : Behaviour {
    inline static std::string throw_in;
    int updates = 0;
    // Each callback passes its own name and throws only when that name is the chosen one. Update
    // calls this before counting, so a throwing update is not counted.
    void fail(std::string_view callback) {
        if (throw_in == callback) {
            throw std::runtime_error("boom");
        }
    }
    void Awake() override { fail("Awake"); }
    void Start() override { fail("Start"); }
    void Update() override {
        fail("Update");
        ++updates;
    }
    void LateUpdate() override { fail("LateUpdate"); }
    void Explode() { fail("Explode"); }
    // Explode is not an engine callback; listing it here lets invoke() find it by name.
    static void Reflect(TypeBuilder<Thrower>& t) { t.method("Explode", &Thrower::Explode); }
};
REGISTER_COMPONENT(Thrower);

TEST_F(WorldTest, AThrowingCallbackSwitchesItsComponentOffAndTheGameGoesOn) {
    for (const std::string callback : {"Awake", "Start", "Update", "LateUpdate", "Explode"}) {
        SCOPED_TRACE(callback);
        LogCapture log;
        calls().clear();
        // Must be set before add_component, which runs Awake at once.
        Thrower::throw_in = callback;
        Object& parent = world->create_object("Kitchen");
        Object& child = world->create_object("Oven", &parent);
        auto* thrower = child.add_component<Thrower>();
        probe(child, "neighbour");
        // Takes the exception through an invocation in the "Explode" round; in the other rounds
        // the method has nothing to throw.
        thrower->invoke("Explode", 0);
        world.frames(3);
        // Exactly one error after three frames shows that the component gets no further calls that
        // throw. The message gives the object's path from its parent down, then the type and
        // callback.
        EXPECT_THAT(log.errors, ElementsAre("engine: Kitchen/Oven: Thrower." + callback +
                                            " threw: boom; the component is switched off"));
        EXPECT_FALSE(thrower->enabled());
        EXPECT_EQ(std::count(calls().begin(), calls().end(), "neighbour:Update"), 3)
            << "the other components of the object keep running";
        world->destroy(parent);
        world.frames(1);
    }
    // The choice is static and would otherwise make a Thrower in a later test throw too.
    Thrower::throw_in.clear();
}

TEST(TimeTest, AStallOrAPauseNeverPlaysAsMotion) {
    Time time;
    time.set_fixed_frame_delta(5.0);
    time.begin_frame();
    EXPECT_DOUBLE_EQ(time.unscaled_delta(), static_cast<float>(Time::max_delta))
        << "a five-second hitch counts as one capped frame";
    // On the real clock: the first frame after a pause starts from zero, however long it was.
    time.set_fixed_frame_delta(std::nullopt);
    // Gives the real clock a starting point before the pause.
    time.begin_frame();
    time.set_paused(true);
    time.begin_frame();
    EXPECT_EQ(time.delta(), 0);
    time.set_paused(false);
    // Both deltas have to be zero here: the scaled one alone would not show that the paused time
    // was left out of the measurement.
    time.begin_frame();
    EXPECT_EQ(time.unscaled_delta(), 0);
    EXPECT_EQ(time.delta(), 0);
}

} // namespace
