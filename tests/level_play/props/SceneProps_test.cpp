/*
 * Exercises small scene props one at a time: shadows, touch reactions, movers, spawners, meters
 * and delayed actions. Each test builds its objects in a fresh world, calls the prop or moves what
 * it watches, and steps frames of 0.1 s to read the result. Many run one frame before changing
 * anything, so the prop has started from its rest state. Expected times follow from the frame
 * count: ten frames are one second.
 */
#include "level_play/progress_test_support.h"
#include "level_play/props/AnimateByValue.h"
#include "level_play/props/AnimateMaterial.h"
#include "level_play/props/DelayedAction.h"
#include "level_play/props/Mover.h"
#include "level_play/props/Shadow.h"
#include "level_play/props/SpawnAtPoints.h"
#include "level_play/props/SpiderString.h"
#include "level_play/props/TouchAnimate.h"
#include "level_play/props/TouchBounce.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace platform;
using level_play_testing::ActionRecorder;
using testing_support::TestWorld;

namespace {

// Frames of 0.1 s.
class ScenePropsTest : public testing::Test {
protected:
    // Copied before a test creates its animators, whose controller paths point into this folder.
    ScenePropsTest() { level_play_testing::copy_controllers(world); }
    Animator* animator_on(Object& o,
                          const std::string& controller = "animations/moods.controller.json") {
        auto* a = o.add_component<Animator>();
        a->controller = controller;
        return a;
    }
    TestWorld world{{"A"}, 0.1};
};

// A shadow object under a prop standing on the ground at y = 0.
struct ShadowRig {
    explicit ShadowRig(World& w) {
        prop = &w.create_object("Prop");
        Object& shadow_object = w.create_object("Shadow");
        // The shadow is a child of the prop it watches, so it would rise with the prop if the
        // component did not put it back on the ground.
        shadow_object.transform().set_parent(&prop->transform(), false);
        sprite = shadow_object.add_component<SpriteRenderer>();
        shadow = shadow_object.add_component<Shadow>();
        shadow->targetTransform = &prop->transform();
        shadow->shadowSprite = sprite;
    }
    Object* prop = nullptr;
    SpriteRenderer* sprite = nullptr;
    Shadow* shadow = nullptr;
};

TEST_F(ScenePropsTest, ShadowStaysOnTheGroundAndGrowsAndFadesWithTheLift) {
    struct Case {
        float lift;
        float scale;
        float alpha;
    };
    // Scale gains 0.05 and alpha loses 0.1 for each unit of lift: at 2 that is 1 + 0.1 = 1.1 and
    // 0.4 - 0.2 = 0.2, and at 4 the alpha reaches 0. A negative lift counts as none.
    for (const Case c :
         {Case{0, 1, 0.4f}, Case{2, 1.1f, 0.2f}, Case{4, 1.2f, 0}, Case{-3, 1, 0.4f}}) {
        SCOPED_TRACE(c.lift);
        ShadowRig rig(*world);
        // The prop stands at y = 0 for this frame, which gives the shadow its ground height before
        // the lift.
        world.frames(1);
        rig.prop->transform().set_position({3, c.lift, 0});
        world.frames(1);
        const Transform& shadow = rig.shadow->transform();
        EXPECT_NEAR(shadow.local_scale().x, c.scale, 1e-4);
        EXPECT_NEAR(rig.sprite->color.a, c.alpha, 1e-4);
        // Lifted, it follows the prop sideways on the ground; not lifted, it stays put.
        EXPECT_FLOAT_EQ(shadow.position().y, 0);
        EXPECT_FLOAT_EQ(shadow.position().x, c.lift > 0 ? 3 : 0);
    }
}

TEST_F(ScenePropsTest, TopDownShadowFollowsAPropOnTheGround) {
    ShadowRig rig(*world);
    rig.shadow->topDownView = true;
    world.frames(1);
    // The move has no lift. In the default view the shadow would stay behind, as the cases with
    // lift 0 and -3 above show.
    rig.prop->transform().set_position({2, 0, 1});
    world.frames(1);
    EXPECT_EQ(rig.shadow->transform().position(), Vector3(2, 0, 1));
}

TEST_F(ScenePropsTest, APutAwayPropLeavesNoShadow) {
    ShadowRig rig(*world);
    world.frames(1);
    rig.prop->set_active(false);
    world.frames(1);
    // The shadow goes inactive together with its parent, but the sprite's alpha itself has to be
    // zero as well.
    EXPECT_FLOAT_EQ(rig.sprite->color.a, 0);
}

TEST_F(ScenePropsTest, AFadedShadowStaysFadedWhileThePropMoves) {
    ShadowRig rig(*world);
    world.frames(1);
    rig.shadow->FadeOut();
    world.frames(12);
    // A lift of 1 would normally give an alpha of 0.4 - 0.1 = 0.3, so a shadow that forgot its
    // fade would show up here.
    rig.prop->transform().set_position({0, 1, 0});
    world.frames(2);
    EXPECT_FLOAT_EQ(rig.sprite->color.a, 0);
}

TEST_F(ScenePropsTest, TouchBounceGoesToAnAbsoluteSizeAndBackOncePerPause) {
    Object& prop = world->create_object("Prop");
    prop.transform().set_local_scale({2, 2, 2});
    auto* bounce = prop.add_component<TouchBounce>();
    bounce->OnMouseOver();
    world.frames(2);
    // The size is absolute: a factor on the starting scale of 2 would give 2.4. The bounce also
    // ends at 1, not back at 2.
    EXPECT_NEAR(prop.transform().local_scale().x, 1.2f, 1e-4);
    // Still inside the pause: passing over again does not restart the bounce.
    bounce->OnMouseOver();
    // This is 0.5 s after the first touch. A bounce restarted by the second touch would be only
    // 0.3 s old, and the pause has to be over for the third.
    world.frames(3);
    EXPECT_NEAR(prop.transform().local_scale().x, 1, 1e-4);
    bounce->OnMouseOver();
    world.frames(1);
    EXPECT_GT(prop.transform().local_scale().x, 1);
}

TEST_F(ScenePropsTest, TouchAnimateRestsAtFirstAndAfterEachPress) {
    Object& prop = world->create_object("Prop");
    auto* touch = prop.add_component<TouchAnimate>();
    touch->thisAnimator = animator_on(prop);
    // With a single entry the outcome is fixed, however the prop picks from the list.
    touch->animations = {"Happy"};
    world.frames(1);
    touch->OnMouseDown();
    world.frames(1);
    EXPECT_EQ(touch->thisAnimator->GetCurrentStateName(), "Idle");
    // Two seconds let the first rest run out, so the next press counts.
    world.frames(20);
    touch->OnMouseDown();
    world.frames(1);
    EXPECT_EQ(touch->thisAnimator->GetCurrentStateName(), "Happy");
    // A different entry makes an accepted press visible: repeating "Happy" would look the same as
    // ignoring it.
    touch->animations = {"Chew"};
    touch->OnMouseDown();
    world.frames(1);
    EXPECT_EQ(touch->thisAnimator->GetCurrentStateName(), "Happy");
}

TEST_F(ScenePropsTest, MoverWaitsMovesForItsTimeThenStops) {
    Object& target = world->create_object("Cloud");
    auto* mover = world->create_object("Mover").add_component<Mover>();
    mover->moveObject = &target.transform();
    mover->moveSpeed = {1, 0, 0};
    mover->delay = 0.5f;
    mover->time = 1;
    // Five frames are exactly the 0.5 s delay, and the target must not have moved yet.
    world.frames(5);
    EXPECT_FLOAT_EQ(target.transform().position().x, 0);
    world.frames(30);
    // One second at 1 unit per second gives 1. The tolerance is just over the 0.1 that one frame
    // covers, so one step more or less passes.
    EXPECT_NEAR(target.transform().position().x, 1, 0.11);
    EXPECT_FALSE(mover->enabled());
}

TEST_F(ScenePropsTest, SpiderStringLeansTheTopPartMost) {
    Object& guide = world->create_object("Spider");
    auto* string = world->create_object("String").add_component<SpiderString>();
    string->guideObject = &guide.transform();
    for (const char* name : {"Top", "Middle", "Bottom"}) {
        // The order matters: index 0 is the top part and leans most.
        string->partArray.push_back(&world->create_object(name).transform());
    }
    world.frames(1);
    guide.transform().set_local_position({10, 0, 0});
    world.frames(1);
    // For a guide 10 units to the side the top leans 3 degrees and the bottom 1, or 0.3 and 0.1
    // degrees per unit.
    EXPECT_NEAR(string->partArray[0]->local_euler_angles().z, 3, 1e-3);
    EXPECT_NEAR(string->partArray[2]->local_euler_angles().z, 1, 1e-3);
}

TEST_F(ScenePropsTest, SpawnAtPointsPutsOneCopyOnEachPointInItsParent) {
    Object& parent = world->create_object("Garden");
    Object& star = world->create_object("Star");
    auto* spawner = world->create_object("Spawner").add_component<SpawnAtPoints>();
    spawner->transform().set_parent(&parent.transform(), false);
    spawner->spawnObjects = {&star};
    for (float x : {1.0f, 2.0f}) {
        Object& point = world->create_object("Point");
        point.transform().set_position({x, 5, 0});
        spawner->spawnPoints.push_back(&point.transform());
    }
    world.frames(1);
    // Child 0 is the spawner itself and the copies follow in the order of the points. The points'
    // x values are 1 and 2, so a copy's child index is also its expected x.
    ASSERT_EQ(parent.transform().child_count(), 3u);
    for (int i = 1; i < 3; ++i) {
        const Transform& copy = parent.transform().child(static_cast<std::size_t>(i));
        EXPECT_EQ(copy.position(), Vector3(static_cast<float>(i), 5, 0));
        // The copies vary in size, so only the range is checked.
        EXPECT_GE(copy.local_scale().x, 0.8f);
        EXPECT_LE(copy.local_scale().x, 1.2f);
    }
}

TEST_F(ScenePropsTest, AnimateByValueGlidesToItsTargetAndNeverDividesByZero) {
    Object& jar = world->create_object("Jar");
    auto* meter = jar.add_component<AnimateByValue>();
    meter->thisAnimator = animator_on(jar, "animations/meter.controller.json");
    meter->valueMax = 2;
    world.frames(1);
    meter->ChangeValue(5);
    // The request for 5 is cut to valueMax at once, while the value itself moves only as frames
    // run.
    EXPECT_FLOAT_EQ(meter->targetValue, 2);
    world.frames(1);
    // One frame covers 0.4 of the way to 2, a fifth of the distance.
    EXPECT_NEAR(meter->value, 0.4f, 1e-4);
    world.frames(40);
    EXPECT_NEAR(meter->value, 2, 1e-3);
    EXPECT_EQ(meter->thisAnimator->GetCurrentStateName(), "Progress");
    // Unlike ChangeValue, this sets the value without a glide, and -1 is raised to 0.
    meter->SetValue(-1);
    EXPECT_FLOAT_EQ(meter->value, 0);
    // With a maximum of 0, value over maximum would be 0 / 0, which is NaN and would stay NaN in
    // later sums.
    meter->valueMax = 0;
    world.frames(2);
    EXPECT_FALSE(std::isnan(meter->value));
}

TEST_F(ScenePropsTest, DelayedActionRunsItsListOnceAfterTheDelay) {
    auto* recorder = world->create_object("Recorder").add_component<ActionRecorder>();
    auto* delayed = world->create_object("Later").add_component<DelayedAction>();
    delayed->delay = 1;
    delayed->autoStart = true;
    delayed->actions = recorder->calls();
    world.frames(5);
    EXPECT_EQ(recorder->hits, 0);
    // Brings the total to 2.5 s, more than twice the delay, so a timer that repeated would have
    // hit again.
    world.frames(20);
    EXPECT_EQ(recorder->hits, 1);
}

TEST_F(ScenePropsTest, AnimateMaterialGivesItsSpritesTheMaterialAndSetsTheProperty) {
    auto* material = world->create_object("Dissolve").add_component<Material>();
    auto* sprite = world->create_object("Ghost").add_component<SpriteRenderer>();
    auto* animate = world->create_object("Fader").add_component<AnimateMaterial>();
    animate->material = material;
    animate->sprites = {sprite};
    animate->UpdateMaterial(0.75f);
    EXPECT_EQ(sprite->material.get(), material);
    // The property name is spelled with one "s" and must match the component's spelling exactly.
    EXPECT_FLOAT_EQ(material->GetFloat("Disolve_Value"), 0.75f);
    // Visibility is one minus the value: 1 - 0.75 = 0.25. A value of 3 below stops at 0 and does
    // not give -2.
    EXPECT_FLOAT_EQ(material->visibility(), 0.25f);
    animate->UpdateMaterial(3);
    EXPECT_FLOAT_EQ(material->visibility(), 0);
}

} // namespace
