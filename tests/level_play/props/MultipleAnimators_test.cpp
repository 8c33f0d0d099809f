/*
 * Checks that a registry plays a named state on its listed animators once a delay has passed. The
 * fixture builds the registry and its toppings and runs one frame, then each test calls
 * SetAnimation, directly or through an action list, and steps the world past the delay. The tests
 * keep their own pointers to the toppings, so they can still query one that has left the
 * registry's list. One test adds a second registry, which has to give way to the first.
 */
#include "level_play/props/MultipleAnimators.h"
#include "platform/engine/action_list.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A registry with a one-second delay and three toppings that start raw; 0.1 s frames.
class MultipleAnimatorsTest : public testing::Test {
protected:
    MultipleAnimatorsTest() {
        // The two states have no transitions between them, so a topping reads "Baked" only if
        // something played that state.
        world.assets.write("animations/topping.controller.json", R"({"layers": [{
            "name": "Base", "default": "Raw", "states": [
                {"name": "Raw", "clip": {"duration": 1, "tracks": []}},
                {"name": "Baked", "clip": {"duration": 1, "tracks": []}}]}]})");
        registry = world->create_object("Toppings").add_component<MultipleAnimators>();
        registry->delay = 1;
        for (const char* name : {"Salami", "Olive", "Pepper"}) {
            auto* animator = world->create_object(name).add_component<Animator>();
            animator->controller = "animations/topping.controller.json";
            registry->animators.emplace_back(animator);
            toppings.push_back(animator);
        }
        world.frames(1);
    }
    std::string state(int topping) { return toppings[topping]->GetCurrentStateName(); }

    TestWorld world;
    MultipleAnimators* registry = nullptr;
    std::vector<Animator*> toppings;
};

TEST_F(MultipleAnimatorsTest, PlaysTheStateOnEveryRegisteredAnimatorAfterTheDelay) {
    registry->SetAnimation("Baked");
    // Nine frames are 0.9 s and the two below make it 1.1 s, so the checks fall clearly on either
    // side of the 1 s delay and do not depend on rounding at the tenth frame.
    world.frames(9);
    EXPECT_EQ(state(0), "Raw") << "nothing changes before the delay has passed";
    world.frames(2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state(i), "Baked") << toppings[i]->object().name;
    }
}

TEST_F(MultipleAnimatorsTest, AnimatorsTakenOutOfTheListKeepTheirState) {
    // Takes out "Olive", the middle entry, so the entries on both sides of the gap are shown to be
    // still reached.
    registry->animators.erase(registry->animators.begin() + 1);
    registry->SetAnimation("Baked");
    world.frames(11);
    EXPECT_EQ(state(0), "Baked");
    EXPECT_EQ(state(1), "Raw") << "a picked-up topping no longer belongs to the pizza";
    EXPECT_EQ(state(2), "Baked");
}

TEST_F(MultipleAnimatorsTest, SkipsAnimatorsWhoseObjectsWereDestroyed) {
    LogCapture log;
    world->destroy(toppings[0]->object());
    world.frames(1);
    registry->SetAnimation("Baked");
    world->destroy(toppings[2]->object()); // gone while the call waits out its delay
    world.frames(11);
    // The entry stays in the list as an empty reference, so the registry has to test each one
    // before use. Only topping 1 is asked for its state, as the other two pointers in toppings no
    // longer lead to live objects.
    EXPECT_FALSE(registry->animators[0]);
    EXPECT_EQ(state(1), "Baked");
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(MultipleAnimatorsTest, ASecondRegistryRemovesItsOwnComponent) {
    Object& other = world->create_object("Other");
    other.add_component<MultipleAnimators>();
    // Checked before any frame runs: adding the second registry must not replace the instance even
    // for a moment.
    EXPECT_EQ(MultipleAnimators::instance.get(), registry);
    world.frames(1);
    EXPECT_EQ(other.get_component<MultipleAnimators>(), nullptr);
    EXPECT_TRUE(other.live()) << "only the component goes, its object stays";
}

TEST_F(MultipleAnimatorsTest, TheOvenBakesThroughAnActionList) {
    ActionList bake;
    // The component and the method are named by strings, so renaming either in the game means
    // changing this call too.
    bake.calls = {{&registry->object(), "MultipleAnimators", "SetAnimation", {Json("Baked"), {}}}};
    bake.Invoke();
    world.frames(11);
    EXPECT_EQ(state(2), "Baked");
}

} // namespace
