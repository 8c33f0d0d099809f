/*
 * Checks the per-type instance lookup in a small world with two scenes. Instance() takes a
 * component already in the scene or makes an object of its own, remembers the answer per type, and
 * returns null once that instance is destroyed. Because this memory outlasts a test, a type used
 * by one test must not be reused by another.
 */
#include "common/Singleton.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::HasSubstr;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// Each test uses its own type: the statics exist once per type for the whole process.
struct Found : Singleton<Found> {};
struct Made : Singleton<Made> {};
struct Twice : Singleton<Twice> {};

struct SingletonTest : testing::Test {
    SingletonTest() : world({"A", "B"}) {
        world.assets.write("scenes/A.json", R"({"objects": []})");
        world.assets.write("scenes/B.json", R"({"objects": []})");
        world->open_scene(0);
    }
    TestWorld world;
    LogCapture log;
};

TEST_F(SingletonTest, UsesTheInstanceInTheScene) {
    platform::Object& o = world->create_object("music");
    Found* placed = o.add_component<Found>();
    EXPECT_EQ(Found::Instance(*world), placed);
    // The second lookup must be answered from memory; a new search would log a second line.
    EXPECT_EQ(Found::Instance(*world), placed);
    ASSERT_EQ(log.lines.size(), 1u) << "the first lookup only";
    EXPECT_THAT(log.lines[0], HasSubstr("[Singleton] Using instance already created: music"));
}

TEST_F(SingletonTest, MakesOneKeptAcrossLoadsAndIsNullOnceDestroyed) {
    Made* made = Made::Instance(*world);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name, std::string("~").append(typeid(Made).name()));
    world->open_scene(1);
    EXPECT_EQ(Made::Instance(*world), made) << "kept across the scene load";
    world->destroy(made->object());
    // One frame lets the destruction take effect. After it Instance() answers null and does not
    // make a replacement.
    world.frames(1);
    EXPECT_EQ(Made::Instance(*world), nullptr);
    EXPECT_THAT(log.lines.back(), HasSubstr("already destroyed on application quit"));
}

TEST_F(SingletonTest, ReportsADuplicateAndStillAnswers) {
    Twice* first = world->create_object("one").add_component<Twice>();
    world->create_object("two").add_component<Twice>();
    // A duplicate is reported as an error, yet the first component created still answers.
    EXPECT_EQ(Twice::Instance(*world), first);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_THAT(log.errors[0], HasSubstr("there should never be more than 1 singleton!"));
}

} // namespace
