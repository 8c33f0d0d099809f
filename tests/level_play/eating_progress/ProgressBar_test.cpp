/*
 * Runs a progress bar together with the meter that feeds it, and checks when the bar appears,
 * fills, wobbles, flashes, completes and hides. The fixture puts a tool with a meter next to a
 * target; moving the tool onto the target makes the meter fill as frames pass, and the bar
 * follows. Expected values come from counting frames of contact, so the number passed to each
 * touch matters. Some tests skip the meter and call the bar directly.
 */
#include "level_play/eating_progress/ProgressBar.h"
#include "level_play/eating_progress/TriggerProgress.h"
#include "level_play/progress_test_support.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::Bar;
using testing_support::TestWorld;

namespace {

// The scene's bar built from the game's controller, and a time meter with an icon; 0.05 s frames.
class ProgressBarTest : public testing::Test {
protected:
    ProgressBarTest() {
        level_play_testing::copy_controllers(world);
        bar = level_play_testing::make_bar(*world);
        Object& target_object = world->create_object("Pizza");
        auto* target = target_object.add_component<BoxCollider>();
        Object& tool = world->create_object("Grater");
        tool.transform().set_position({5, 0, 0});
        tool.add_component<BoxCollider>()->isTrigger = true;
        meter = tool.add_component<TriggerProgress>();
        meter->targetTrigger = target;
        meter->progressIcon = "sprites/ui/cheese.svg";
        // One frame lets the bar and the meter start before a test moves the tool.
        world.frames(1);
    }
    void touch(int frames) {
        meter->transform().set_position({0, 0, 0});
        world.frames(frames);
    }
    void leave() {
        meter->transform().set_position({5, 0, 0});
        world.frames(1);
    }
    Animator& animator() { return *bar.bar->progressAnimator; }
    float fill() { return bar.fill->transform().local_scale().x; }
    float tilt() { return signed_angle(bar.bar->transform().local_euler_angles().z); }

    // A frame of contact adds 0.05 to the meter, so 12 frames give 0.6 and 20 frames fill it.
    TestWorld world{{"A"}, 0.05};
    Bar bar;
    TriggerProgress* meter = nullptr;
};

TEST_F(ProgressBarTest, StaysHiddenUntilTheMeterPassesAFifthOfASecond) {
    // Four frames make 0.2, which is not yet past the limit; the fifth makes 0.25 and shows the
    // bar.
    touch(4);
    EXPECT_FALSE(bar.bar->isShown);
    EXPECT_FALSE(bar.art->active_self()) << "the controller starts hidden";
    touch(1);
    EXPECT_TRUE(bar.bar->isShown);
    EXPECT_TRUE(bar.art->active_self());
    EXPECT_EQ(bar.icon->sprite, "sprites/ui/cheese.svg");
}

TEST_F(ProgressBarTest, HoldsTheMeterFillBetweenFrames) {
    touch(12);
    EXPECT_EQ(animator().GetCurrentStateName(1), "Progress");
    EXPECT_NEAR(fill(), 0.6f, 1e-3);
    leave();
    // Half a second without contact would let a playing animation drift, so an unchanged fill
    // shows that the bar holds its place.
    world.frames(10);
    EXPECT_NEAR(fill(), 0.6f, 1e-3);
}

TEST_F(ProgressBarTest, PopsInWhileTheMeterKeepsFilling) {
    touch(5);
    ASSERT_TRUE(bar.bar->isShown);
    const float first = bar.art->transform().local_scale().x;
    touch(3);
    EXPECT_EQ(animator().GetCurrentStateName(), "Intro") << "the fill does not cut the pop-in";
    EXPECT_GT(bar.art->transform().local_scale().x, first);
    // Twelve frames of contact have now passed, and the meter stands at 0.6 while the pop-in has
    // finished.
    touch(4);
    EXPECT_NEAR(bar.art->transform().local_scale().x, 1, 1e-3) << "the pop-in ends at full size";
}

TEST_F(ProgressBarTest, FlashesWhileTheMeterIsOverFull) {
    // 22 frames bring the meter to 1.1, past its maximum of 1.
    touch(22);
    ASSERT_EQ(animator().GetCurrentStateName(), "Overkill");
    EXPECT_TRUE(animator().enabled());
    const float started = animator().GetNormalizedTime();
    touch(3);
    EXPECT_EQ(animator().GetCurrentStateName(), "Overkill");
    EXPECT_GT(animator().GetNormalizedTime(), started) << "the flash plays on, not restarted";
}

TEST_F(ProgressBarTest, WobblesWhileTheMeterIsFull) {
    touch(20);
    world.frames(1);
    // The tilt swings up to 5 degrees either way, driven by world time. A frame of 0.05 s moves
    // the sine on by 1.5 radians, so the next frame gives a clearly different angle.
    const float expected = 5 * std::sin(30 * static_cast<float>(world->time().time()));
    EXPECT_NEAR(tilt(), expected, 1e-2);
    EXPECT_EQ(bar.bar->transform().local_euler_angles().x, 0);
    world.frames(1);
    EXPECT_NE(tilt(), expected) << "the angle follows the time";
}

TEST_F(ProgressBarTest, CompletesStraightAndHidesTwoSecondsLater) {
    Input& input = world->system<Input>();
    // The press comes before the contact so that there is a release to complete the over-full
    // meter.
    input.inject_pointer_down();
    touch(22);
    input.inject_pointer_up();
    world.frames(1);
    ASSERT_TRUE(meter->isFinished);
    EXPECT_FALSE(bar.bar->isShown);
    EXPECT_TRUE(animator().enabled());
    EXPECT_EQ(animator().GetCurrentStateName(), "Complete");
    EXPECT_EQ(tilt(), 0);
    // 39 frames are 1.95 s, just short of the two seconds; the two frames after them reach 2.05 s.
    world.frames(39);
    EXPECT_EQ(animator().GetCurrentStateName(), "Complete");
    world.frames(2);
    EXPECT_EQ(animator().GetCurrentStateName(), "Hidden");
    world.frames(5);
    EXPECT_FALSE(bar.art->active_self());
}

TEST_F(ProgressBarTest, KeepsItsFirstIconUntilCompleted) {
    bar.bar->Show("sprites/ui/sauce.svg");
    bar.bar->Show("sprites/ui/cheese.svg");
    EXPECT_EQ(bar.icon->sprite, "sprites/ui/sauce.svg");
    // Completing frees the icon, so the same request that was ignored above is accepted next.
    bar.bar->CompleteProgress();
    bar.bar->Show("sprites/ui/cheese.svg");
    EXPECT_EQ(bar.icon->sprite, "sprites/ui/cheese.svg");
}

TEST_F(ProgressBarTest, ASecondBarRemovesItself) {
    level_play_testing::make_bar(*world);
    // The fixture's bar has already started and holds the shared instance; the newcomer needs a
    // frame to find that out and go.
    world.frames(1);
    EXPECT_EQ(ProgressBar::instance.get(), bar.bar);
    EXPECT_EQ(world->find_object("Bar"), bar.art);
    EXPECT_EQ(world->find_components<ProgressBar>().size(), 1u);
}

TEST_F(ProgressBarTest, AMeterWithoutAnIconLeavesTheBarAlone) {
    meter->progressIcon.clear();
    // 30 frames would take the meter to 1.5, far enough to show, wobble and flash a bar that had
    // an icon.
    touch(30);
    EXPECT_FALSE(bar.bar->isShown);
    EXPECT_EQ(tilt(), 0);
}

} // namespace
