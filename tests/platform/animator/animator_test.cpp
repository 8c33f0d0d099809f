/*
 * Tests how an animator plays states, follows transitions, blends layers, fires events and reports
 * faulty controllers. The fixture builds a small tree of puppets and gives its root a controller,
 * either copied from the fixture files or written as JSON by the test. A test then requests states
 * or sets parameters, advances time with Update or world frames, and reads the result from
 * transforms, puppet fields and the captured log. Requests show in the pose at the next
 * evaluation, so many tests call Update(0), which evaluates without moving time on. State exits
 * are gathered in one list shared by the whole process, which the fixture empties before each
 * test.
 */
#include "platform/animator/animator.h"
#include "platform/engine/animatable.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Something drawn that clips can colour and change, and that hears animation events.
struct Puppet : Behaviour, Animatable {
    Color color;
    std::string sprite;
    // Calls in the order they arrived, with the argument after a colon, so a test can check order,
    // count and argument together.
    std::vector<std::string> heard;

    Color animated_color() const override { return color; }
    void set_animated_color(const Color& c) override { color = c; }
    void set_animated_sprite(const std::string& path) override { sprite = path; }
    void Ping() { heard.push_back("Ping"); }
    void Say(const std::string& what) { heard.push_back("Say:" + what); }
    void Add(int n) { heard.push_back("Add:" + std::to_string(n)); }

    // Clip events find their method by the names registered here. The three signatures cover no
    // argument, a text and a whole number.
    static void Reflect(TypeBuilder<Puppet>& t) {
        t.method("Ping", &Puppet::Ping);
        t.method("Say", &Puppet::Say);
        t.method("Add", &Puppet::Add);
    }
};
REGISTER_COMPONENT_AS(Puppet, "AnimatorTestPuppet");

// The hook is registered by type, so a test holds no instance to ask. A static list inside a
// function gives both sides one place to meet and exists from the first call on.
std::vector<std::string>& exits() {
    static std::vector<std::string> calls;
    return calls;
}

struct RecordingHook : StateMachineHook {
    void OnStateExit(Animator& animator, std::string_view state, int layer) override {
        // Leaving Slide on the base layer of the puppet is recorded as "Puppet:Slide@0".
        exits().push_back(animator.object().name + ":" + std::string(state) + "@" +
                          std::to_string(layer));
    }
};
// The variable exists so that the registration runs during static initialisation, before a test
// loads a controller that names the hook.
const bool hook_registered = register_state_hook<RecordingHook>("AnimatorTestExitHook");

// A clip that moves the object to x = 1, for controllers written by the tests.
constexpr const char* kStateA = R"({"name": "A", "clip": {"duration": 1, "tracks": [
    {"property": "position.x", "keys": [{"time": 0, "value": 1}]}]}})";

class AnimatorTest : public testing::Test {
protected:
    AnimatorTest() {
        // The list outlives the test, so entries from an earlier one would show up here.
        exits().clear();
        // Copies the fixture files into a new "animations" folder, the one that write_controller
        // also writes to.
        std::filesystem::copy(PIZZERIA_SOURCE_DIR "/tests/platform/animator/fixtures",
                              world.assets.path() / "animations");
    }

    // A puppet with a body and a badge on the body, animated by `controller`.
    Animator& puppet(const std::string& controller = "animations/puppet.controller.json") {
        // The names matter: tracks address the children by path, such as "Body/Badge", and error
        // messages contain "Puppet". The badge gets no Puppet component, so it has nothing that a
        // colour track could drive.
        Object& root = world->create_object("Puppet");
        root_puppet = root.add_component<Puppet>();
        Object& body = world->create_object("Body", &root);
        body_puppet = body.add_component<Puppet>();
        badge = &world->create_object("Badge", &body);
        Animator* animator = root.add_component<Animator>();
        animator->controller = controller;
        return *animator;
    }
    // Writes a controller below the assets and returns its path.
    std::string write_controller(const std::string& text) {
        // The file name is fixed, so a second call in the same test replaces the first controller.
        world.assets.write("animations/test.controller.json", text);
        return "animations/test.controller.json";
    }
    static Vector3 position(const Animator& a) { return a.transform().local_position(); }

    TestWorld world;
    Puppet* root_puppet = nullptr;
    Puppet* body_puppet = nullptr;
    Object* badge = nullptr;
};

TEST_F(AnimatorTest, PlayAtHalfShowsTheMidPoseAfterAForcedEvaluation) {
    LogCapture log;
    Animator& a = puppet();
    // Half of Slide is 1 s into a 2 s clip that takes x from 0 to 4, hence the 2 below.
    a.Play("Slide", 0, 0.5f);
    EXPECT_EQ(position(a).x, 0) << "Play takes effect at the next evaluation";
    a.Update(0);
    EXPECT_FLOAT_EQ(position(a).x, 2);
    EXPECT_EQ(a.GetCurrentStateName(), "Slide");
    EXPECT_FLOAT_EQ(a.GetNormalizedTime(), 0.5f);
    EXPECT_THAT(log.errors, IsEmpty());
}

// The normalized time counts passes and is not wrapped, so it can exceed 1 for looping and clamped
// clips alike.
struct PlaybackCase {
    const char* state;
    float seconds;
    float x;
    float normalized;
};

class AnimatorPlayback : public AnimatorTest, public testing::WithParamInterface<PlaybackCase> {};

TEST_P(AnimatorPlayback, LoopingClipsWrapAndOthersHoldTheirEnd) {
    Animator& a = puppet();
    a.Play(GetParam().state);
    a.Update(GetParam().seconds);
    EXPECT_NEAR(position(a).x, GetParam().x, 1e-5);
    EXPECT_NEAR(a.GetNormalizedTime(), GetParam().normalized, 1e-5);
}

// Loop lasts 1 s: after 1.25 s the pose is that of 0.25 s while the normalized time reads 1.25.
// Slide lasts 2 s: 1.5 s is 0.75 of the way, so x is 0.75 * 4 = 3, and after 3 s x stays at 4 with
// a normalized time of 1.5.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorPlayback,
                         testing::Values(PlaybackCase{"Loop", 0.25f, 0.25f, 0.25f},
                                         PlaybackCase{"Loop", 1.25f, 0.25f, 1.25f},
                                         PlaybackCase{"Slide", 1.5f, 3, 0.75f},
                                         PlaybackCase{"Slide", 3.0f, 4, 1.5f}));

TEST_F(AnimatorTest, AdvancesWithTheFrameOnlyWhileActiveAndEnabled) {
    Animator& a = puppet();
    a.Play("Loop");
    // Two frames move the 1 s clip on by 0.2, so a frame of this world is 0.1 s.
    world.frames(2);
    EXPECT_NEAR(a.GetNormalizedTime(), 0.2, 1e-5);
    EXPECT_NEAR(position(a).x, 0.2, 1e-5);
    // Disabling the component and deactivating the object are tried one after the other, two
    // frames each. If either still advanced, the time would read 0.4 or more at the end.
    a.set_enabled(false);
    world.frames(2);
    a.set_enabled(true);
    a.object().set_active(false);
    world.frames(2);
    EXPECT_NEAR(a.GetNormalizedTime(), 0.2, 1e-5);
}

TEST_F(AnimatorTest, TracksOnDescendantsDriveColourAlphaSpriteActiveAndScale) {
    LogCapture log;
    Animator& a = puppet();
    a.Play("Show", 0, 0.5f);
    a.Update(0);
    // The tracks belong to an animator on the root but name the body and the badge, so the results
    // are read from those objects.
    const Color c = body_puppet->color;
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(c.a, 0.75f) << "alpha eases in (quadratic) and overrides the colour's alpha";
    EXPECT_EQ(body_puppet->sprite, "sprites/b.svg");
    EXPECT_FALSE(badge->active_self());
    EXPECT_FLOAT_EQ(body_puppet->transform().local_scale().y, 3) << "a step key holds";
    EXPECT_FLOAT_EQ(body_puppet->transform().local_scale().x, 1) << "scale.y leaves x alone";
    EXPECT_THAT(root_puppet->heard, IsEmpty());
    EXPECT_THAT(log.errors, IsEmpty());
}

TEST_F(AnimatorTest, BoolConditionCutsToTheNextState) {
    Animator& a = puppet();
    // The first evaluation enters the default state, so the change seen later is due to the bool
    // alone.
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    a.SetBool("open", true);
    EXPECT_TRUE(a.GetBool("open"));
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Slide");
    // This transition has no duration, so a single evaluation both starts and completes it.
    EXPECT_FALSE(a.IsInTransition());
}

TEST_F(AnimatorTest, AnyStateTransitionConsumesItsTrigger) {
    Animator& a = puppet();
    // Idle is the target of this transition, so setting the trigger while in Idle does not use it
    // up. It stays set and pulls the machine out of Show at the next evaluation, after which a
    // second Play("Show") holds.
    a.SetTrigger("go");
    a.Update(0.5f);
    EXPECT_NEAR(a.GetNormalizedTime(), 0.5, 1e-5) << "Idle is not restarted by its own trigger";
    a.Play("Show");
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    a.Play("Show");
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Show") << "the trigger was used up";
    a.SetTrigger("go");
    // A trigger taken back before an evaluation must leave no trace, so the machine stays in Show.
    a.ResetTrigger("go");
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Show");
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheEndOfTheState) {
    Animator& a = puppet();
    // The way out of Slide needs this bool as well as the exit time; without it, Slide holds its
    // end pose, as the playback cases show. At 1.9 s the 2 s clip is not finished, at 2.1 s it is.
    a.SetBool("open", true);
    a.Play("Slide");
    a.Update(1.9f);
    EXPECT_EQ(a.GetCurrentStateName(), "Slide");
    a.Update(0.2f);
    EXPECT_EQ(a.GetCurrentStateName(), "Loop");
}

TEST_F(AnimatorTest, FloatConditionCrossfadesOverTheTransitionDuration) {
    Animator& a = puppet();
    a.SetFloat("speed", 1);
    EXPECT_EQ(a.GetFloat("speed"), 1);
    a.Update(0);
    // The target is reported as the current state from the start of the crossfade, while the pose
    // is still that of the old state.
    EXPECT_EQ(a.GetCurrentStateName(), "Far");
    EXPECT_TRUE(a.IsInTransition());
    EXPECT_FLOAT_EQ(position(a).x, 0);
    a.Update(0.5f);
    // The fade takes 1 s from x = 0 to x = 10. Halfway both poses count equally, which gives 5;
    // the second half second completes it.
    EXPECT_FLOAT_EQ(position(a).x, 5);
    a.Update(0.5f);
    EXPECT_FALSE(a.IsInTransition());
    EXPECT_FLOAT_EQ(position(a).x, 10);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeWithTheirArgument) {
    Animator& a = puppet();
    a.Play("Slide");
    // The clock goes 0.9, 1.1, 1.3, 1.3 and 2.3 s. "half" lies at the middle of the 2 s clip and
    // so fires on the step from 0.9 to 1.1; the steps after it must not repeat it.
    a.Update(0.9f);
    EXPECT_THAT(root_puppet->heard, IsEmpty());
    a.Update(0.2f);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Say:half"));
    a.Update(0.2f);
    a.Update(0);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Say:half"));
    a.Update(1);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Say:half", "Ping"))
        << "an event at the end of a clamped clip fires when the end is reached";
    EXPECT_THAT(body_puppet->heard, IsEmpty()) << "events go to the animated object only";
}

TEST_F(AnimatorTest, LoopingEventsFireOnEveryPassIncludingAcrossTheWrap) {
    Animator& a = puppet();
    a.Play("Loop");
    a.Update(0);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Ping")) << "an event at 0 fires on entry";
    // The clock stays at 0 here, and the event at 0 must not fire a second time.
    a.Update(0);
    a.Update(0.4f);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Ping"));
    // This step goes from 0.4 to 0.6 and passes the Add event. The next one runs to 1.6, so it
    // crosses the wrap, with Ping at 1.0, and then passes Add once more.
    a.Update(0.2f);
    a.Update(1.0f);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Ping", "Add:1", "Ping", "Add:1"));
}

// Expected position for one weight of the second layer.
struct WeightCase {
    float weight;
    float x;
    float y;
};

class AnimatorLayerWeight : public AnimatorTest, public testing::WithParamInterface<WeightCase> {};

TEST_P(AnimatorLayerWeight, LaterLayersBlendOverEarlierOnesByWeight) {
    Animator& a = puppet("animations/layers.controller.json");
    // Set before the first evaluation, because the animator takes the pose it finds at binding as
    // the starting value for y. Done later, it would not be the value that the layers blend from.
    a.transform().set_local_position({0, 2, 0});
    a.SetLayerWeight(1, GetParam().weight);
    EXPECT_FLOAT_EQ(a.GetLayerWeight(1), GetParam().weight);
    a.Update(0);
    EXPECT_FLOAT_EQ(position(a).x, GetParam().x);
    EXPECT_FLOAT_EQ(position(a).y, GetParam().y) << "blends from the pose at binding";
}

// The second layer aims at x = 10 and y = 4. At weight 0.5, x is halfway from 0 to 10, which is 5,
// and y is halfway from the bound 2 to 4, which is 3.
INSTANTIATE_TEST_SUITE_P(Animator, AnimatorLayerWeight,
                         testing::Values(WeightCase{0, 0, 2}, WeightCase{0.5f, 5, 3},
                                         WeightCase{1, 10, 4}));

TEST_F(AnimatorTest, BaseLayerAlwaysPlaysAtFullWeight) {
    Animator& a = puppet("animations/layers.controller.json");
    // The base layer has nothing beneath it to blend with, so the request is ignored and the
    // weight stays 1.
    a.SetLayerWeight(0, 0);
    EXPECT_EQ(a.GetLayerWeight(0), 1);
    EXPECT_EQ(a.GetLayerCount(), 2);
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndChangesNothing) {
    LogCapture log;
    Animator& a = puppet();
    a.Play("Slide", 0, 0.5f);
    // A failed Play must not displace the valid one that is still waiting. The two failures name
    // the same state, so they share one log entry.
    a.Play("Nope");
    a.Play("Nope", 0, 0.2f);
    a.Update(0);
    EXPECT_EQ(a.GetCurrentStateName(), "Slide");
    EXPECT_FLOAT_EQ(position(a).x, 2);
    EXPECT_FALSE(a.HasState("Nope"));
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("no state 'Nope'"));
}

TEST_F(AnimatorTest, UnknownParameterOrLayerIsLoggedOncePerName) {
    LogCapture log;
    Animator& a = puppet();
    // "speed" exists, but as a float, so asking for a bool of that name counts as unknown. The
    // repeated SetBool and the later GetBool add no entry, which leaves three errors: this one,
    // the trigger and the layer.
    a.SetBool("speed", true);
    a.SetBool("speed", true);
    a.SetTrigger("missing");
    a.SetLayerWeight(3, 1);
    EXPECT_FALSE(a.GetBool("speed"));
    EXPECT_EQ(a.GetFloat("speed"), 0);
    ASSERT_THAT(log.errors, SizeIs(3));
    EXPECT_THAT(log.errors[0], HasSubstr("no bool parameter 'speed'"));
    EXPECT_THAT(log.errors[1], HasSubstr("no trigger parameter 'missing'"));
    EXPECT_THAT(log.errors[2], HasSubstr("no layer 3"));
}

TEST_F(AnimatorTest, StateExitHooksRunWhenTheStateIsLeft) {
    Animator& a = puppet();
    a.SetBool("open", true);
    a.Play("Slide");
    a.Update(0);
    EXPECT_THAT(exits(), IsEmpty());
    a.Update(2.1f);
    EXPECT_EQ(a.GetCurrentStateName(), "Loop");
    EXPECT_THAT(exits(), ElementsAre("Puppet:Slide@0"));
    // The first call leaves Loop and adds no entry; the second leaves Slide and adds one. There is
    // no Update in between, so the hook runs within Play itself.
    a.Play("Slide");
    a.Play("Slide");
    EXPECT_THAT(exits(), ElementsAre("Puppet:Slide@0", "Puppet:Slide@0"))
        << "playing a state again restarts it";
}

// One method called by name with a text argument. "before" prepares the machine, and "took_effect"
// is asked after one evaluation.
struct ActionCase {
    const char* method;
    const char* argument;
    std::function<void(Animator&)> before;
    std::function<bool(Animator&)> took_effect;
};

class AnimatorActions : public AnimatorTest, public testing::WithParamInterface<ActionCase> {};

TEST_P(AnimatorActions, RegisteredMethodsDriveTheMachineFromActionLists) {
    Animator& a = puppet();
    const MethodInfo* method = a.type()->find_method(GetParam().method);
    ASSERT_NE(method, nullptr);
    GetParam().before(a);
    // Goes through the reflected method, so the text has to be turned into whatever the method
    // needs, as for an action set up in data.
    method->call(a, MethodArg{GetParam().argument, {}});
    a.Update(0);
    EXPECT_TRUE(GetParam().took_effect(a));
}

// Each start is chosen so that a call without effect would fail. SetBoolFalse begins with the bool
// set, which would otherwise lead to Slide; SetTrigger begins in Show, because its target Idle is
// also the default state.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorActions,
    testing::Values(ActionCase{"Play", "Far", [](Animator&) {},
                               [](Animator& a) { return a.GetCurrentStateName() == "Far"; }},
                    ActionCase{"SetBoolTrue", "open", [](Animator&) {},
                               [](Animator& a) { return a.GetCurrentStateName() == "Slide"; }},
                    ActionCase{"SetBoolFalse", "open", [](Animator& a) { a.SetBool("open", true); },
                               [](Animator& a) { return a.GetCurrentStateName() == "Idle"; }},
                    ActionCase{"SetTrigger", "go", [](Animator& a) { a.Play("Show"); },
                               [](Animator& a) { return a.GetCurrentStateName() == "Idle"; }}));

TEST_F(AnimatorTest, BindingProblemsAreLoggedOnceAndTheRestStillPlays) {
    LogCapture log;
    // Two tracks and one event cannot be bound: a missing object, an object without anything to
    // colour, and an unregistered method. The remaining track and event must still work.
    Animator& a = puppet(write_controller(R"({"layers": [{"states": [{"name": "A", "clip": {
        "duration": 1,
        "tracks": [{"target": "Ghost", "property": "position.x", "keys": [{"time": 0, "value": 5}]},
                   {"target": "Body/Badge", "property": "color", "keys": [{"time": 0, "value": "#ff0000"}]},
                   {"target": "Body", "property": "position.x", "keys": [{"time": 0, "value": 7}]}],
        "events": [{"time": 0, "method": "Vanish"}, {"time": 0, "method": "Ping"}]}}]}]})"));
    a.Update(0);
    // A second evaluation shows that the three errors are not logged again and that Ping at time 0
    // does not repeat.
    a.Update(0.1f);
    EXPECT_FLOAT_EQ(body_puppet->transform().local_position().x, 7);
    EXPECT_THAT(root_puppet->heard, ElementsAre("Ping"));
    ASSERT_THAT(log.errors, SizeIs(3));
    EXPECT_THAT(log.errors[0], HasSubstr("tracks[0]: no object 'Ghost' below 'Puppet'"));
    EXPECT_THAT(log.errors[1], HasSubstr("tracks[1]: 'Badge' has no sprite or image"));
    EXPECT_THAT(log.errors[2], HasSubstr("calls 'Vanish', which no component of 'Puppet' has"));
}

// The name becomes part of the test's name, so it has to consist of letters, digits or
// underscores. The pointers are not owned, so the text behind them must live as long as the tests
// run.
struct BrokenCase {
    const char* name;
    const char* controller;
    const char* message;
};

// Far deeper than the accepted 256 levels. The outer object is level 1, so the 256th bracket opens
// level 257; after the 11 characters before the first bracket it stands in column 267, the
// position the expected message gives. Kept at namespace scope because the case stores a pointer
// into it.
const std::string kDeepController =
    R"({"layers": )" + std::string(100000, '[') + std::string(100000, ']') + "}";

class AnimatorBrokenController : public AnimatorTest,
                                 public testing::WithParamInterface<BrokenCase> {};

TEST_P(AnimatorBrokenController, LogsOneErrorNamingTheFileAndDoesNothing) {
    LogCapture log;
    // An empty text stands for a file that is not there.
    Animator& a = GetParam().controller[0] ? puppet(write_controller(GetParam().controller))
                                           : puppet("animations/absent.controller.json");
    // These calls name things the failed controller does not have, and they must not add errors of
    // their own to the one from loading.
    a.Play("A");
    a.SetBool("b", true);
    a.Update(1);
    world.frames(2);
    EXPECT_EQ(position(a).x, 0);
    EXPECT_EQ(a.GetLayerCount(), 0);
    EXPECT_EQ(a.GetCurrentStateName(), "");
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("animations/"));
    EXPECT_THAT(log.errors[0], HasSubstr(GetParam().message));
}

// Messages with a line and column come from the JSON reader, those with a member path from
// checking the content. In the overflow case, 1e999 begins in column 26 of the second line.
INSTANTIATE_TEST_SUITE_P(
    Animator, AnimatorBrokenController,
    testing::Values(
        BrokenCase{"Missing", "", "absent.controller.json: does not exist"},
        BrokenCase{"NumberTooLargeForADouble",
                   "{\"layers\": [{\"states\": [\n  {\"name\": \"A\", \"speed\": 1e999}]}]}",
                   "test.controller.json:2:26: number overflow parsing '1e999'"},
        BrokenCase{"NestedTooDeep", kDeepController.c_str(),
                   "test.controller.json:1:267: nested more than 256 levels deep"},
        BrokenCase{"Syntax", "{\"layers\": [\n  {\"states\": ]}", "test.controller.json:2:"},
        BrokenCase{"NotAList", R"({"layers": 3})", "layers: expected a list"},
        BrokenCase{"NoLayers", R"({"parameters": []})", "missing member 'layers'"},
        BrokenCase{"BadSpeed", R"({"layers": [{"states": [{"name": "A", "speed": "fast"}]}]})",
                   "layers[0].states[0].speed: expected a number"},
        BrokenCase{"BadParameterType",
                   R"({"parameters": [{"name": "b", "type": "int"}], "layers": []})",
                   "parameters[0].type: expected \"bool\", \"float\" or \"trigger\""},
        BrokenCase{"EmptyLayer", R"({"layers": [{"states": []}]})",
                   "a layer needs at least one state"},
        BrokenCase{
            "InlineClipField",
            R"({"layers": [{"states": [{"name": "A", "clip": {"duration": 1, "colour": 1}}]}]})",
            "states[0].clip: unknown member 'colour'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AControllerThatIsNotAFileIsRefusedWithOneError) {
    for (const auto& c : testing_support::kNotAFileCases) {
        SCOPED_TRACE(c.name);
        const std::string path = "animations/" + std::string(c.name) + ".controller.json";
        const std::string error = path + ": " + c.reason;
        testing_support::place_not_a_file(world.assets.path() / path, c.kind);
        // Created anew in each pass, so the count of one applies to this case alone.
        LogCapture log;
        Animator& a = puppet(path);
        a.Update(0);
        EXPECT_EQ(a.GetLayerCount(), 0);
        ASSERT_THAT(log.errors, SizeIs(1));
        EXPECT_THAT(log.errors[0], HasSubstr(error));
    }
}

// In contrast to the broken controllers, these load: the faulty part is dropped and state A stays
// playable.
class AnimatorFlawedController : public AnimatorTest,
                                 public testing::WithParamInterface<BrokenCase> {};

TEST_P(AnimatorFlawedController, LogsTheFlawedPartOnceAndPlaysTheRest) {
    LogCapture log;
    Animator& a = puppet(write_controller(GetParam().controller));
    a.Play("A");
    a.Update(0);
    // kStateA puts x at 1, so this shows that its clip really ran and that the state was not just
    // entered.
    EXPECT_EQ(position(a).x, 1);
    EXPECT_EQ(a.GetCurrentStateName(), "A");
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr(GetParam().message));
}

// State A comes first and is therefore states[0]; the optional second state is states[1], the
// index the expected messages use. Commas are added just for parts that are present, since JSON
// allows no trailing comma. The float "f" and the trigger "t" are there for transitions to refer
// to.
std::string with_state_a(const std::string& layer_members, const std::string& state_b = "") {
    return R"({"parameters": [{"name": "f", "type": "float"}, {"name": "t", "type": "trigger"}],
               "layers": [{"states": [)" +
           std::string(kStateA) + (state_b.empty() ? "" : ", " + state_b) + "]" +
           (layer_members.empty() ? "" : ", " + layer_members) + "}]}";
}

// Rows hold name, controller and expected message. They are strings because the controllers are
// put together at run time, and they are static because the cases below keep pointers into them.
// For a flaw in the layer itself the text goes in as a layer member; a flaw in a state or clip
// goes into a second state "B", which leaves A untouched.
const std::string kFlawedControllers[][3] = {
    {"MissingDefault", with_state_a(R"("default": "Z")"), "layers[0].default: no state 'Z'"},
    {"TransitionToMissingState",
     with_state_a(R"("transitions": [{"from": "A", "to": "Z", "exitTime": 0}])"),
     "layers[0].transitions[0].to: no state 'Z' in layer 'Layer 0'"},
    {"UnknownParameter",
     with_state_a(
         R"("transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "q"}]}])"),
     "conditions[0]: no parameter 'q'"},
    {"FloatTestedAsBool",
     with_state_a(
         R"("transitions": [{"from": "any", "to": "A", "conditions": [{"parameter": "f"}]}])"),
     "a float parameter is tested with one of"},
    {"TransitionWithoutConditionOrExitTime",
     with_state_a(R"("transitions": [{"from": "A", "to": "A"}])"),
     "a transition needs conditions or an exit time"},
    {"UnknownHook", with_state_a("", R"({"name": "B", "hooks": ["Nope"]})"),
     "states[1].hooks[0]: no state hook registered as 'Nope'"},
    {"UnknownProperty", with_state_a("", R"({"name": "B", "clip": {"duration": 1, "tracks": [
        {"property": "position.w", "keys": [{"time": 0, "value": 1}]}]}})"),
     "tracks[0].property: unknown property 'position.w'"},
    {"KeysOutOfOrder",
     with_state_a("", R"({"name": "B", "clip": {"duration": 1, "tracks": [{"property": "scale",
        "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0, "value": [2, 2, 2]}]}]}})"),
     "tracks[0].keys[1]: keys must be in time order"},
    {"WrongValueShape", with_state_a("", R"({"name": "B", "clip": {"duration": 1, "tracks": [
        {"property": "active", "keys": [{"time": 0, "value": 1}]}]}})"),
     "keys[0].value: expected true or false"},
    {"UnknownEase", with_state_a("", R"({"name": "B", "clip": {"duration": 1, "tracks": [
        {"property": "alpha", "keys": [{"time": 0, "value": 1, "ease": "wobbly"}]}]}})"),
     "keys[0].ease: unknown ease 'wobbly'"},
    {"EventAfterTheEnd", with_state_a("", R"({"name": "B", "clip": {"duration": 1, "events": [
        {"time": 2, "method": "Ping"}]}})"),
     "events[0].time: an event time must lie within the clip's duration"},
    {"MissingClipFile", with_state_a("", R"({"name": "B", "clip": "animations/gone.clip.json"})"),
     "animations/gone.clip.json: does not exist"},
};

INSTANTIATE_TEST_SUITE_P(Animator, AnimatorFlawedController, testing::ValuesIn([] {
                             std::vector<BrokenCase> cases;
                             for (const auto& c : kFlawedControllers) {
                                 // Copies pointers, not text, which works because the table
                                 // outlives the returned vector.
                                 cases.push_back({c[0].c_str(), c[1].c_str(), c[2].c_str()});
                             }
                             return cases;
                         }()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnimatorWithoutAControllerSaysSoOnce) {
    LogCapture log;
    Animator& a = puppet("");
    // Play and Update both need the controller, yet the missing one is reported a single time.
    a.Play("A");
    a.Update(0);
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Puppet: the Animator has no controller"));
}

} // namespace
