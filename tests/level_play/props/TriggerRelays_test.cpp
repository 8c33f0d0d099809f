/*
 * Checks relays that answer contact with a trigger box by running actions, playing animation
 * states or starting particles. The fixture holds the trigger at the origin and two boxes ten
 * units away; bring() and take_away() move a box and run one frame so that physics notices. One
 * box is the relay's target and the other a stranger, and comparing them shows which contacts each
 * relay accepts: actions and particles follow the target alone, while the animation relay also
 * enters on the stranger.
 */
#include "level_play/progress_test_support.h"
#include "level_play/props/TriggerAction.h"
#include "level_play/props/TriggerAnimate.h"
#include "level_play/props/TriggerParticle.h"

#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing_support::TestWorld;

namespace {

// A relay on a trigger box at the origin, its target box and another box parked away from it;
// frames of 0.1 s, five physics steps each.
class TriggerRelaysTest : public testing::Test {
protected:
    TriggerRelaysTest() {
        level_play_testing::copy_controllers(world);
        relay = &world->create_object("Oven");
        relay->add_component<BoxCollider>()->isTrigger = true;
        target = make_box("Tray");
        other = make_box("Spoon");
    }
    BoxCollider* make_box(const std::string& name) {
        Object& o = world->create_object(name);
        // Parked away from the origin so that no contact exists until a test calls bring().
        o.transform().set_position({10, 0, 0});
        return o.add_component<BoxCollider>();
    }
    void bring(BoxCollider* box) {
        box->transform().set_position({0, 0, 0});
        world.frames(1);
    }
    void take_away(BoxCollider* box) {
        box->transform().set_position({10, 0, 0});
        world.frames(1);
    }
    Animator* add_animator() {
        auto* a = relay->add_component<Animator>();
        a->controller = "animations/moods.controller.json";
        return a;
    }

    TestWorld world{{"A"}, 0.1};
    Object* relay = nullptr;
    BoxCollider* target = nullptr;
    BoxCollider* other = nullptr;
};

TEST_F(TriggerRelaysTest, ActionRunsOnEveryPhysicsStepTheTargetStays) {
    auto* action = relay->add_component<TriggerAction>();
    action->targetTrigger = target;
    auto* recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    action->actions = recorder->calls();
    bring(other);
    world.frames(2);
    EXPECT_EQ(recorder->hits, 0);
    bring(target);
    // Read from the recorder and not assumed, so the test does not depend on how many steps of the
    // arrival frame already count as contact.
    const int first = recorder->hits;
    world.frames(2);
    // Two frames of five physics steps each make 10 more hits.
    EXPECT_EQ(recorder->hits, first + 10);
    take_away(target);
    // Read after the frame in which the box left, so only hits from later frames would fail the
    // check.
    const int after = recorder->hits;
    world.frames(2);
    EXPECT_EQ(recorder->hits, after);
}

TEST_F(TriggerRelaysTest, AnimateEntersOnAnyContactAndExitsOnlyWhenTheTargetLeaves) {
    Animator* animator = add_animator();
    auto* animate = relay->add_component<TriggerAnimate>();
    animate->thisAnimator = animator;
    animate->targetTrigger = target;
    bring(other);
    // The stranger is enough to enter, although targetTrigger names the other box.
    EXPECT_EQ(animator->GetCurrentStateName(), "On");
    bring(target);
    // The target is still inside, so the state must hold: who leaves decides, not the fact that
    // something left.
    take_away(other);
    EXPECT_EQ(animator->GetCurrentStateName(), "On");
    take_away(target);
    EXPECT_EQ(animator->GetCurrentStateName(), "Off");
}

TEST_F(TriggerRelaysTest, AnimateWithoutATargetOrWithEmptyStatesStaysStill) {
    Animator* animator = add_animator();
    auto* animate = relay->add_component<TriggerAnimate>();
    animate->thisAnimator = animator;
    // No target is set yet, and without one even the enter animation, which accepts any box, does
    // not play.
    bring(other);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
    take_away(other);
    animate->targetTrigger = target;
    // Now the target is set, so the empty names alone must keep the animator in "Idle".
    animate->enterAnimation.clear();
    animate->exitAnimation.clear();
    bring(target);
    take_away(target);
    EXPECT_EQ(animator->GetCurrentStateName(), "Idle");
}

TEST_F(TriggerRelaysTest, ParticlePlaysWhileTheTargetTouches) {
    Object& steam = world->create_object("Steam");
    // Inactive while it is built, so that playOnAwake is already off when the object first becomes
    // active. Otherwise the effect could be playing before any contact.
    steam.set_active(false);
    auto* effect = steam.add_component<ParticleSystem>();
    effect->playOnAwake = false;
    steam.set_active(true);
    auto* particle = relay->add_component<TriggerParticle>();
    particle->targetTrigger = target;
    particle->particleEffect = effect;
    bring(other);
    EXPECT_FALSE(effect->isPlaying());
    bring(target);
    EXPECT_TRUE(effect->isPlaying());
    // The stranger leaves while the target stays, which must not stop the effect.
    take_away(other);
    EXPECT_TRUE(effect->isPlaying());
    take_away(target);
    EXPECT_FALSE(effect->isPlaying());
}

} // namespace
