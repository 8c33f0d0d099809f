/*
 * Tests how a world turns scene and template JSON into objects and how it reports text that it
 * cannot use. SceneFileTest opens the Kitchen scene from the fixtures folder and inspects it
 * through TestProbe components; the other tests write their own files into a TestWorld's assets. A
 * broken scene makes open_scene throw DataError, while load_scene_async and load_template log the
 * error instead. TestProbe::calls() is shared by all of them, so tests that look at it clear it
 * before the step they examine.
 */
#include "platform/engine/probe.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"
#include "test_world.h"

#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>

using namespace platform;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing_support::LogCapture;
using testing_support::TestProbe;
using testing_support::TestWorld;

namespace {

// Starts from the source folder that the build defines, so the tests do not depend on the working
// directory.
const std::filesystem::path fixtures =
    std::filesystem::path(PIZZERIA_SOURCE_DIR) / "tests/platform/engine/fixtures";

// The probe on the object at `path` below the open scene's root `root`, or null.
TestProbe* probe_at(World& world, const std::string& root, const std::string& path = "") {
    // Only the first root with the name counts: if it lacks the child or the probe, the answer is
    // null and no later root of the same name is tried.
    for (const auto& o : world.roots()) {
        if (o->name != root) {
            continue;
        }
        if (path.empty()) {
            return o->get_component<TestProbe>();
        }
        Transform* t = o->transform().find(path);
        return t ? t->object().get_component<TestProbe>() : nullptr;
    }
    return nullptr;
}

class SceneFileTest : public testing::Test {
protected:
    SceneFileTest() : world(std::make_unique<World>(WorldConfig{fixtures, {"Kitchen"}})) {
        world->time().set_fixed_frame_delta(0.1);
        // Cleared before the scene opens, so that whatever opening awakens is still in the list
        // when the test looks.
        TestProbe::calls().clear();
        world->open_scene(0);
    }
    std::unique_ptr<World> world;
};

TEST_F(SceneFileTest, ReferencesResolveToObjectsComponentsAndTransforms) {
    TestProbe* cook = probe_at(*world, "Cook");
    ASSERT_NE(cook, nullptr);
    EXPECT_EQ(cook->tag, "cook");
    // The type of the field decides what a reference gives: peer holds the probe on RightBowl,
    // while an entry of points holds the Transform of Shelf.
    EXPECT_EQ(cook->peer.get(), probe_at(*world, "RightBowl"));
    ASSERT_EQ(cook->points.size(), 2u);
    EXPECT_EQ(cook->points[0]->object().name, "Shelf");
    EXPECT_FALSE(cook->points[1]) << "null is an empty reference";
}

TEST_F(SceneFileTest, ASceneReadOnAnotherThreadLeavesTheOpenOneUntilItIsOpened) {
    // Kept to tell the old Cook from the new one, which has the same name.
    const Object* open_cook = world->find_object("Cook");
    // get() waits for the reading thread, so the two threads do not use the world at the same
    // time. The point is that read_scene works away from the main thread and only returns objects.
    World::SceneObjects objects =
        std::async(std::launch::async, [&] { return world->read_scene(0); }).get();
    EXPECT_EQ(world->find_object("Cook"), open_cook) << "reading leaves the open scene";
    ASSERT_FALSE(objects.empty());
    // Opens the objects that were read before instead of reading the file again. They were created
    // while the old scene was still alive, so the new Cook cannot have the old one's address, and
    // comparing the pointers is enough to show the change.
    world->open_scene(0, std::move(objects));
    EXPECT_NE(world->find_object("Cook"), open_cook);
    TestProbe* cook = probe_at(*world, "Cook");
    ASSERT_NE(cook, nullptr);
    // References have to hold among the handed-over objects too, not just in a scene that is read
    // and opened in one go.
    EXPECT_EQ(cook->peer.get(), probe_at(*world, "RightBowl"));
}

TEST_F(SceneFileTest, ReferenceIntoATemplateInstanceFindsItsChild) {
    TestProbe* cook = probe_at(*world, "Cook");
    TestProbe* left_spoon = probe_at(*world, "Bowl", "Spoon");
    ASSERT_NE(left_spoon, nullptr);
    // Both bowls have a child called Spoon. The reference must lead to the one below Bowl and not
    // to its namesake in the other instance.
    EXPECT_EQ(cook->other.get(), &left_spoon->object());
}

TEST_F(SceneFileTest, TemplateInstancesAreSeparateCopiesWithTheirOwnOverrides) {
    TestProbe* left = probe_at(*world, "Bowl");
    TestProbe* right = probe_at(*world, "RightBowl");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->tag, "bowl");
    EXPECT_EQ(right->tag, "right");
    // The same template child has the value 9 in one instance and keeps the template's 1 in the
    // other, so an override reaches only its own copy.
    EXPECT_EQ(probe_at(*world, "Bowl", "Spoon")->value, 9);
    EXPECT_EQ(probe_at(*world, "RightBowl", "Spoon")->value, 1);
    EXPECT_EQ(left->object().transform().local_position(), Vector3(-1, 0, 0));
    // References inside the template point into each copy, not into the template.
    EXPECT_EQ(left->peer.get(), left);
    EXPECT_EQ(right->peer.get(), right);
    // Comparing addresses matters here: a reference left pointing at the template's spoon would
    // also find an object with the right name.
    EXPECT_EQ(right->other.get(), &probe_at(*world, "RightBowl", "Spoon")->object());

    auto original = world->load_template("templates/bowl");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->transform().find("Spoon")->object().get_component<TestProbe>()->value, 1)
        << "overrides change the instance, never the template";
}

TEST_F(SceneFileTest, ActionListsCallTheReferencedComponent) {
    // The list belongs to Cook but the change shows up on Bowl, so the target reference must have
    // been resolved when the scene was read.
    probe_at(*world, "Cook")->actions.Invoke();
    EXPECT_EQ(probe_at(*world, "Bowl")->value, 5);
}

TEST_F(SceneFileTest, InactiveObjectsKeepTheirDataButAreNotAwakened) {
    const Object* shelf = nullptr;
    for (const auto& o : world->roots()) {
        if (o->name == "Shelf") {
            shelf = o.get();
        }
    }
    ASSERT_NE(shelf, nullptr);
    EXPECT_FALSE(shelf->active_self());
    EXPECT_EQ(shelf->layer, "Draggable");
    EXPECT_EQ(shelf->transform().local_position(), Vector3(0, 1.5f, 2));
    EXPECT_NEAR(shelf->transform().local_euler_angles().z, 90, 1e-3);
    EXPECT_EQ(shelf->transform().local_scale(), Vector3(2, 2, 2));
    EXPECT_FALSE(shelf->get_component<TestProbe>()->enabled());

    world->step();
    // Entries begin with the probe's tag, so this finds every kind of lifecycle call made by a
    // probe tagged shelf or jar.
    for (const auto& call : TestProbe::calls()) {
        EXPECT_THAT(call, Not(HasSubstr("shelf:")));
        EXPECT_THAT(call, Not(HasSubstr("jar:")));
    }
    // These two checks keep the loop above honest: with an empty list it would pass without having
    // tested anything.
    EXPECT_THAT(TestProbe::calls(), testing::Contains("cook:Awake"));
    EXPECT_THAT(TestProbe::calls(), testing::Contains("spoon:Awake"));
}

// Each case runs through both open_scene and load_scene_async, and both ways have to report the
// same part of the error.
struct BrokenFile {
    const char* name;
    const char* scene;
    // A part of the one-line error.
    const char* error;
};

// Names the case in test output.
void PrintTo(const BrokenFile& c, std::ostream* os) {
    *os << c.name;
}

// Objects nested as each other's child far deeper than any scene would.
std::string deeply_nested_children(int depth) {
    // Depth 2 gives {"objects": [{"children": [{"children": []}]}]}. The text is well-formed at
    // every depth, so nothing but the nesting can be the reason for refusing it.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        text += R"({"children": [)";
    }
    for (int i = 0; i < depth; ++i) {
        text += "]}";
    }
    return text + "]}";
}
// BrokenFile keeps only a pointer to its text, so this string has to live as long as the tests
// run. The outer object and its list are two levels, and each child adds two more, so 127 children
// reach level 256 after 13 + 127 * 14 = 1791 characters. Character 1792 opens level 257, and that
// is the column the case expects.
const std::string kDeepScene = deeply_nested_children(100000);

// A template whose probe lists its two hooks.
constexpr const char* kRack = R"({"objects": [{"id": "rack", "name": "Rack",
    "components": [{"type": "TestProbe", "points": [{"ref": "rack/A"}, {"ref": "rack/B"}]}],
    "children": [{"name": "A"}, {"name": "B"}]}]})";

TEST(SceneFileOverrides, AnEntryOfAListChangesAloneAndTheOthersKeepTheTemplatesValues) {
    TestWorld world;
    world.assets.write("resources/templates/rack.json", kRack);
    // The override names entry 1 alone and moves it from rack/B to rack/A, while entry 0 keeps the
    // template's rack/A. Both entries therefore lead to child A. Had the override replaced the
    // whole list, there would not be two entries.
    world.assets.write("scenes/A.json", R"({"objects": [{"template": "templates/rack", "id": "rack",
        "set": {"": {"TestProbe": {"points": {"1": {"ref": "rack/A"}}}}}}]})");
    world->open_scene(0);
    const Object* rack = world->find_object("Rack");
    ASSERT_NE(rack, nullptr);
    const auto& points = rack->get_component<TestProbe>()->points;
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].get(), rack->transform().find("A"));
    EXPECT_EQ(points[1].get(), rack->transform().find("A"));
}

class BrokenSceneTest : public testing::TestWithParam<BrokenFile> {
protected:
    // Writes the templates and pictures that the cases refer to, then opens a good scene and puts
    // the broken one beside it.
    void SetUp() override {
        // This template places itself directly, while ping and pong below do so through each
        // other. Neither causes an error until a scene places it, so the other cases can share the
        // folder with them.
        world.assets.write(
            "resources/templates/loop.json",
            R"({"objects": [{"name": "L", "children": [{"template": "templates/loop"}]}]})");
        world.assets.write(
            "resources/templates/ping.json",
            R"({"objects": [{"name": "Ping", "children": [{"template": "templates/pong"}]}]})");
        world.assets.write(
            "resources/templates/pong.json",
            R"({"objects": [{"name": "Pong", "children": [{"template": "templates/ping"}]}]})");
        // A sound template with one child, for cases that name a child or member it does not have.
        world.assets.write("resources/templates/cup.json",
                           R"({"objects": [{"name": "Cup", "children": [{"name": "Handle"}]}]})");
        // The text breaks off in the middle of a member, so the template fails as JSON before its
        // objects are looked at.
        world.assets.write("resources/templates/broken.json", R"({"objects": [{"name": )");
        world.assets.write("resources/templates/rack.json", kRack);
        world.assets.write(
            "resources/templates/sign.json",
            R"({"objects": [{"name": "Sign", "components": [{"type": "SpriteRenderer"}]}]})");
        // Nothing is wrong with this template except the one it places, so its case shows how an
        // error is reported through two files.
        world.assets.write(
            "resources/templates/outer.json",
            R"({"objects": [{"name": "Outer", "children": [{"template": "templates/none"}]}]})");
        // A picture that does exist, so that in a list of pictures only the missing one is
        // reported.
        world.assets.write_picture("sprites/sign.svg");
        // The file exists but starts like a PNG, so the case reaches the check of the format and
        // not the one for a missing picture. The hex escape ends after 89 because P is no hex
        // digit.
        world.assets.write("sprites/photo.png", "\x89PNG");
        world.assets.write("scenes/A.json", R"({"objects": [{"name": "Before"}]})");
        // Scene A is opened before B is written, so each case has an open scene that must survive
        // the failure.
        world->open_scene(0);
        world.assets.write("scenes/B.json", GetParam().scene);
        // Cleared last, so that only probes from the broken scene could put anything into the
        // list.
        TestProbe::calls().clear();
    }
    TestWorld world;
};

TEST_P(BrokenSceneTest, OpeningFailsWithOneLineNamingTheFileAndKeepsTheOpenScene) {
    try {
        world->open_scene(1);
        // Reached only when nothing was thrown; FAIL() then leaves the test, and the checks after
        // the handler are skipped.
        FAIL() << "the scene opened";
    } catch (const DataError& e) {
        const std::string what = e.what();
        EXPECT_THAT(what, HasSubstr(GetParam().error));
        EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
    // The index has to stay with the scene that is still open, even though opening scene 1 was
    // tried.
    EXPECT_EQ(world->scene_index(), 0);
    EXPECT_NE(world->find_object("Before"), nullptr);
    EXPECT_THAT(TestProbe::calls(), IsEmpty()) << "nothing of the broken file came to life";
}

TEST_P(BrokenSceneTest, LoadingLaterLogsOneErrorAndKeepsTheOpenScene) {
    LogCapture log;
    auto load = world->load_scene_async(1);
    // A single step is enough for the load to end. A failed load also counts as done, so a caller
    // that waits for is_done() does not wait forever and has to ask succeeded() for the outcome.
    world->step();
    EXPECT_TRUE(load->is_done());
    EXPECT_FALSE(load->succeeded());
    // Asserted before the next line takes the first entry, which would not exist if nothing had
    // been logged.
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr(GetParam().error));
    EXPECT_NE(world->find_object("Before"), nullptr);
}

// Each case breaks one rule of the format. Errors in the JSON itself give line and column: 1e999
// begins at character 31 of the second line, hence 2:31. Errors in the content give the way down
// to the member, as in objects[0](x).components[0](TestProbe).colour, with the object's name or
// the component's type in brackets. When a template is at fault, the chain goes on through the
// template's file, and a loop of templates is spelled out from its first member back to it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    testing::Values(
        BrokenFile{"MalformedJson", "{\"objects\": [\n  {\"name\": \"x\",}\n]}",
                   "scenes/B.json:2:"},
        BrokenFile{"NotAnObjectList", R"({"things": []})",
                   R"(scenes/B.json: expected {"objects": [...]})"},
        BrokenFile{"UnknownObjectMember", R"({"objects": [{"name": "x", "colour": 1}]})",
                   "scenes/B.json: objects[0]: unknown member 'colour' of an object"},
        BrokenFile{"UnknownComponentType",
                   R"({"objects": [{"name": "x", "components": [{"type": "Nothing"}]}]})",
                   "objects[0](x).components[0]: unknown component type 'Nothing'"},
        BrokenFile{
            "UnknownField",
            R"({"objects": [{"name": "x", "components": [{"type": "TestProbe", "colour": 1}]}]})",
            "objects[0](x).components[0](TestProbe).colour: unknown field of TestProbe"},
        BrokenFile{"StringForANumber",
                   R"({"objects": [{"components": [{"type": "TestProbe", "value": "seven"}]}]})",
                   "value: expected a number"},
        BrokenFile{"FractionForAWholeNumber",
                   R"({"objects": [{"components": [{"type": "TestProbe", "value": 1.5}]}]})",
                   "value: expected a whole number"},
        BrokenFile{"NumberForAFlag",
                   R"({"objects": [{"components": [{"type": "TestProbe", "enabled": 1}]}]})",
                   "enabled: expected true or false"},
        BrokenFile{"BadTransformMember",
                   R"({"objects": [{"name": "x", "transform": {"position": [1, 2]}}]})",
                   "objects[0](x).transform.position: expected a list of 3 numbers"},
        BrokenFile{
            "UnknownReferenceId",
            R"({"objects": [{"components": [{"type": "TestProbe", "other": {"ref": "nobody"}}]}]})",
            "other: no object with id 'nobody'"},
        BrokenFile{"ReferenceToAnObjectWithoutTheComponent",
                   R"({"objects": [{"id": "a", "name": "A"},
                                   {"components": [{"type": "TestProbe", "peer": {"ref": "a"}}]}]})",
                   "peer: object 'A' has no component of the expected type"},
        BrokenFile{"DuplicateId", R"({"objects": [{"id": "a"}, {"id": "a"}]})",
                   "the id 'a' is used twice"},
        BrokenFile{
            "MissingTemplate", R"({"objects": [{"template": "templates/none"}]})",
            "scenes/B.json: objects[0].template: resources/templates/none.json: does not exist"},
        BrokenFile{"MissingTemplateInsideATemplate",
                   R"({"objects": [{"template": "templates/outer"}]})",
                   "scenes/B.json: objects[0].template: resources/templates/outer.json: "
                   "objects[0](Outer).children[0].template: resources/templates/none.json: does "
                   "not exist"},
        BrokenFile{"MissingPicture",
                   R"({"objects": [{"name": "x", "components": [
                       {"type": "SpriteRenderer", "sprite": "sprites/none.svg"}]}]})",
                   "scenes/B.json: objects[0](x).components[0](SpriteRenderer).sprite: no picture "
                   "'sprites/none.svg'"},
        BrokenFile{"PictureThatIsNotSvg",
                   R"({"objects": [{"name": "x", "components": [
                       {"type": "SpriteRenderer", "sprite": "sprites/photo.png"}]}]})",
                   "sprite: the picture 'sprites/photo.png' is not an SVG file"},
        BrokenFile{"MissingPictureInAList",
                   R"({"objects": [{"name": "x", "components": [
                       {"type": "ToppingButton", "toppings": ["sprites/sign.svg", "sprites/no.svg"]}]}]})",
                   "components[0](ToppingButton).toppings[1]: no picture 'sprites/no.svg'"},
        BrokenFile{"MissingPictureInAnOverride",
                   R"({"objects": [{"template": "templates/sign",
                       "set": {"": {"SpriteRenderer": {"sprite": "sprites/sing.svg"}}}}]})",
                   "scenes/B.json: objects[0](Sign).set[].SpriteRenderer.sprite: no picture "
                   "'sprites/sing.svg'"},
        BrokenFile{"TemplatePlacingItself", R"({"objects": [{"template": "templates/loop"}]})",
                   "resources/templates/loop.json: the template places itself (templates/loop -> "
                   "templates/loop)"},
        BrokenFile{"TemplatesPlacingEachOther", R"({"objects": [{"template": "templates/ping"}]})",
                   "resources/templates/ping.json: the template places itself (templates/ping -> "
                   "templates/pong -> templates/ping)"},
        BrokenFile{"NumberTooLargeForADouble",
                   "{\"objects\": [\n  {\"transform\": {\"position\": [1e999, 0, 0]}}]}",
                   "scenes/B.json:2:31: number overflow parsing '1e999'"},
        BrokenFile{"ChildrenNestedTooDeep", kDeepScene.c_str(),
                   "scenes/B.json:1:1792: nested more than 256 levels deep"},
        BrokenFile{"BrokenTemplate", R"({"objects": [{"template": "templates/broken"}]})",
                   "resources/templates/broken.json:1:"},
        BrokenFile{"ComponentsOnATemplateInstance",
                   R"({"objects": [{"template": "templates/cup", "components": []}]})",
                   "a template instance takes 'set' overrides, not components"},
        BrokenFile{"OverrideOfAMissingChild",
                   R"({"objects": [{"template": "templates/cup", "set": {"Lid": {}}}]})",
                   "the template has no child 'Lid'"},
        BrokenFile{"OverrideOfAFieldTheComponentLacks",
                   R"({"objects": [{"template": "templates/rack",
                       "set": {"": {"TestProbe": {"colour": 1}}}}]})",
                   "scenes/B.json: objects[0](Rack).set[].TestProbe.colour: unknown field of "
                   "TestProbe"},
        BrokenFile{
            "OverrideOfAComponentTheObjectLacks",
            R"({"objects": [{"template": "templates/rack", "set": {"A": {"TestProbe": {}}}}]})",
            "objects[0](Rack).set[A].TestProbe: no such component on 'A'"},
        BrokenFile{"OverrideOfAListEntryBeyondTheEnd",
                   R"({"objects": [{"template": "templates/rack",
                       "set": {"": {"TestProbe": {"points": {"2": null}}}}}]})",
                   "TestProbe.points: '2' is no entry of the list (it has 2)"},
        BrokenFile{"OverrideOfAListEntryByName",
                   R"({"objects": [{"template": "templates/rack",
                       "set": {"": {"TestProbe": {"points": {"first": null}}}}}]})",
                   "TestProbe.points: 'first' is no entry of the list (it has 2)"},
        BrokenFile{"ReferenceToAMissingChildOfAnInstance",
                   R"({"objects": [{"template": "templates/cup", "id": "cup"},
                                   {"components": [{"type": "TestProbe", "other": {"ref": "cup/Lid"}}]}]})",
                   "no object with id 'cup/Lid'"},
        BrokenFile{"UnknownActionMember",
                   R"({"objects": [{"id": "a", "components": [{"type": "TestProbe",
                       "actions": [{"target": {"ref": "a"}, "method": "Ping", "when": 1}]}]}]})",
                   "actions[0]: unknown member 'when' of an action"},
        BrokenFile{"ComponentNameOfAReferenceNotAString",
                   R"({"objects": [{"id": "a", "components": [{"type": "TestProbe",
                       "peer": {"ref": "a", "component": 5}}]}]})",
                   "peer: component: expected a component type name"},
        BrokenFile{"ComponentNameOfAnActionTargetNotAString",
                   R"({"objects": [{"id": "a", "components": [{"type": "TestProbe",
                       "actions": [{"target": {"ref": "a", "component": 5}, "method": "Ping"}]}]}]})",
                   "actions[0]: target.component: expected a component type name"},
        BrokenFile{
            "WholeNumberOutOfRange",
            R"({"objects": [{"components": [{"type": "TestProbe", "value": 99999999999}]}]})",
            "value: the number is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder, a FIFO or a device where a scene should be is refused at once, without blocking
// or reading without end.
TEST(SceneFile, SomethingThatIsNotAFileIsRefusedWithItsName) {
    for (const auto& c : testing_support::kNotAFileCases) {
        // Adds the name of the kind to failures in this round, since all kinds share the same
        // lines.
        SCOPED_TRACE(c.name);
        // A new world for each round leaves the path scenes/A.json free for the next kind.
        TestWorld world;
        testing_support::place_not_a_file(world.assets.path() / "scenes/A.json", c.kind);
        try {
            world->open_scene(0);
            // Unlike FAIL(), this does not leave the test, so the remaining kinds are still tried.
            ADD_FAILURE() << "opened a scene that is not a file";
        } catch (const DataError& e) {
            // Compared as a whole and not by a part, so the message may hold nothing beyond the
            // file's name and the reason.
            EXPECT_EQ(std::string(e.what()), std::string("scenes/A.json: ") + c.reason);
        }
    }
}

// A template that cannot be loaded, with a part of the error that load_template has to log.
struct BrokenTemplate {
    const char* name;
    const char* text; // null: no file at all
    const char* error;
};

// Names the case in test output.
void PrintTo(const BrokenTemplate& c, std::ostream* os) {
    *os << c.name;
}

class LoadTemplateTest : public testing::TestWithParam<BrokenTemplate> {};

TEST_P(LoadTemplateTest, ReturnsNullWithOneErrorNamingTheFile) {
    TestWorld world;
    // The case without text writes no file, which is how a missing template is tested.
    if (GetParam().text) {
        world.assets.write("resources/templates/bad.json", GetParam().text);
    }
    LogCapture log;
    // A template that fails gives null and a log entry, not an exception as open_scene does, so
    // callers have to check the pointer.
    EXPECT_EQ(world->load_template("templates/bad"), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("resources/templates/bad.json"));
    EXPECT_THAT(log.errors[0], HasSubstr(GetParam().error));
    // No scene was opened in this world, so any root found here could only have come from the
    // template.
    EXPECT_TRUE(world->roots().empty()) << "a template never enters the scene";
}

// A scene may list several root objects, but a template must have exactly one, which is why two
// sound objects are an error here.
INSTANTIATE_TEST_SUITE_P(
    Templates, LoadTemplateTest,
    testing::Values(BrokenTemplate{"Missing", nullptr, "does not exist"},
                    BrokenTemplate{"Malformed", "{\"objects\": [", "bad.json:1:"},
                    BrokenTemplate{"TwoRoots", R"({"objects": [{"name": "a"}, {"name": "b"}]})",
                                   "exactly one root object"},
                    BrokenTemplate{"UnknownComponent",
                                   R"({"objects": [{"components": [{"type": "Nothing"}]}]})",
                                   "unknown component type 'Nothing'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadTemplate, AGoodTemplateIsReadOnceAndStaysOutOfTheScene) {
    TestWorld world;
    world.assets.write("resources/templates/cup.json",
                       R"({"objects": [{"name": "Cup", "components": [{"type": "TestProbe"}]}]})");
    // Earlier tests may have left entries in the shared list, and the check at the end expects
    // none.
    TestProbe::calls().clear();
    auto first = world->load_template("templates/cup");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "Cup");
    // The same pointer shows that the second call hands out the object already loaded and does not
    // build another. Callers therefore share one template object, and a change made to it would be
    // seen by all of them.
    EXPECT_EQ(world->load_template("templates/cup"), first);
    EXPECT_TRUE(world->roots().empty());
    EXPECT_THAT(TestProbe::calls(), IsEmpty()) << "templates are not awakened";
}

} // namespace
