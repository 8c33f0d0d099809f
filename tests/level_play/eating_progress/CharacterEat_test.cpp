/*
 * Feeds a character bite by bite and checks which animation plays, when it counts as full and how
 * often its actions run. The first test wires an animator, two eating animations and a recorder to
 * the component, then compares the state after five bites with a table. The second leaves the
 * animations out and reads the captured log instead.
 */
#include "level_play/eating_progress/CharacterEat.h"
#include "level_play/progress_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing::AnyOf;
using testing::HasSubstr;
using testing::SizeIs;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

TEST(CharacterEatTest, CountsBitesUntilFullAndInvokesItsActionsOnce) {
    TestWorld world;
    level_play_testing::copy_controllers(world);
    Object& cat = world->create_object("Cat");
    auto* animator = cat.add_component<Animator>();
    animator->controller = "animations/moods.controller.json";
    auto* eat = cat.add_component<CharacterEat>();
    eat->thisAnimator = animator;
    eat->eatAnimations = {"Chew", "Munch"};
    eat->happyAnimation = "Happy";
    eat->fullAnimation = "Full";
    auto* recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    eat->fullActions = recorder->calls();

    struct Bite {
        const char* state; // "" for either eating animation
        bool full;
        int actions;
    };
    const Bite bites[] = {
        {"", false, 0}, {"", false, 0}, {"Happy", true, 1}, {"Full", true, 1}, {"Full", true, 1}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "bite " << i + 1);
        // Going back to Idle first means the state read below comes from this bite and is not left
        // over from the one before.
        animator->Play("Idle");
        eat->Eat();
        // Lets the animator take up the requested state without moving time on.
        animator->Update(0);
        if (*bites[i].state) {
            EXPECT_EQ(animator->GetCurrentStateName(), bites[i].state);
        } else {
            EXPECT_THAT(animator->GetCurrentStateName(), AnyOf("Chew", "Munch"));
        }
        EXPECT_EQ(eat->isFull, bites[i].full);
        EXPECT_EQ(recorder->hits, bites[i].actions);
    }
}

TEST(CharacterEatTest, ABiteWithNoEatingAnimationsIsReported) {
    // Capturing starts before the world exists, so an error logged during setup would also count
    // toward the one expected.
    LogCapture log;
    TestWorld world;
    auto* eat = world->create_object("Dog").add_component<CharacterEat>();
    eat->Eat();
    ASSERT_THAT(log.errors, SizeIs(1));
    EXPECT_THAT(log.errors[0], HasSubstr("Dog"));
    EXPECT_FALSE(eat->isFull);
}

} // namespace
