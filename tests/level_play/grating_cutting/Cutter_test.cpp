/*
 * Tests that a knife's animator follows the finger and that the knife cuts only against a
 * vegetable. The fixture places a knife, a vegetable and a board in a small world; the tests press
 * the pointer or move the knife, run frames of 0.05 s and read the animator's parameters and
 * state.
 */
#include "level_play/grating_cutting/Cuttable.h"
#include "level_play/grating_cutting/Cutter.h"
#include "level_play/grating_cutting/cut_test_support.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

// A knife with a trigger and the fixture controller (any state goes to "Cut" on the trigger
// "Cut", and back to "Idle" after one pass), a vegetable at the origin and a plain box at x = 5.
class CutterTest : public testing::Test {
protected:
    CutterTest() {
        level_play_testing::copy_cut_controllers(world);
        Object& vegetable = world->create_object("Tomato");
        vegetable.add_component<BoxCollider>();
        vegetable.add_component<Cuttable>();
        world->create_object("Board").transform().set_position({5, 0, 0});
        world->find_object("Board")->add_component<BoxCollider>();
        Object& o = world->create_object("Knife");
        // Inactive while it is wired, so that the animator and cutSpeed are in place when the
        // knife starts; the first test reads that speed back from the animator.
        o.set_active(false);
        o.transform().set_position(away);
        o.add_component<BoxCollider>()->isTrigger = true;
        animator = o.add_component<Animator>();
        animator->controller = "animations/cut/knife.controller.json";
        knife = o.add_component<Cutter>();
        knife->thisAnimator = animator;
        knife->cutSpeed = 2;
        o.set_active(true);
        world.frames(1);
    }
    void knife_at(Vector3 p, int frames = 1) {
        knife->transform().set_position(p);
        world.frames(frames);
    }

    // Declared before the world, so it is destroyed after it.
    LogCapture log; // the vegetable has no slices to cut
    TestWorld world{{"A"}, 0.05};
    const Vector3 away{0, 10, 0};
    Animator* animator = nullptr;
    Cutter* knife = nullptr;
};

TEST_F(CutterTest, TheStateMachineFollowsTheFingerAndTheSpeed) {
    EXPECT_FLOAT_EQ(animator->GetFloat("CutSpeed"), 2);
    Input& input = world->system<Input>();
    input.inject_pointer_down();
    world.frames(1);
    EXPECT_TRUE(knife->isHeld);
    EXPECT_TRUE(animator->GetBool("IsHeld"));
    world.frames(3);
    EXPECT_TRUE(animator->GetBool("IsHeld")) << "held, not just pressed";
    input.inject_pointer_up();
    world.frames(1);
    EXPECT_FALSE(knife->isHeld);
    EXPECT_FALSE(animator->GetBool("IsHeld"));
}

// One frame of contact is enough to enter Cut. The last step shows that a pass ends within ten
// frames of leaving, so still being in Cut after ten frames of contact means the trigger was set
// again.
TEST_F(CutterTest, CutsOnlyWhileTouchingAVegetable) {
    knife_at({5, 0, 0}, 5);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle") << "the board is no vegetable";
    knife_at({0, 0, 0});
    EXPECT_EQ(animator->GetCurrentStateName(), "Cut");
    knife_at({0, 0, 0}, 10);
    EXPECT_EQ(animator->GetCurrentStateName(), "Cut") << "the cut is asked for again and again";
    knife_at(away, 10);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

} // namespace
