#include "game_flow/CameraController.h"
#include "game_flow/CharacterAnimator.h"
#include "game_flow/LockRotation.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

TEST(CameraControllerTest, MoveFromToJumpsToTheStartFirst) {
    TestWorld world{{"A"}, 0.1};
    Object& camera = world->create_object("Camera");
    auto* controller = camera.add_component<CameraController>();
    camera.transform().set_position({100, 100, 100});
    controller->MoveFromTo({0, 0, 0}, {10, 0, 0}, 1, tween::Ease::Linear);
    EXPECT_EQ(camera.transform().position(), Vector3(0, 0, 0));
    world.frames(5);
    EXPECT_NEAR(camera.transform().position().x, 5, 1e-3);
    world.frames(6);
    EXPECT_NEAR(camera.transform().position().x, 10, 1e-4);
}

TEST(CharacterAnimatorTest, HiddenCharacterIgnoresHappySadAndHint) {
    TestWorld world;
    Object& cat = world->create_object("Cat");
    cat.set_active(false);
    auto* group = cat.add_component<SortingGroup>();
    group->sortingOrder = 4;
    auto* character = cat.add_component<CharacterAnimator>();
    character->sortingGroup = group;
    cat.set_active(true);
    character->PlayHintAnimation();
    EXPECT_EQ(group->sortingOrder, 21);
    character->PlayHappyAnimation();
    EXPECT_EQ(group->sortingOrder, 4);
    character->Hide();
    character->PlayHintAnimation();
    EXPECT_EQ(group->sortingOrder, 4);
    EXPECT_TRUE(character->isHidden);
    character->Show();
    EXPECT_FALSE(character->isHidden);
}

TEST(LockRotationTest, FollowsAShareOfTheTargetWithinTheLimit) {
    struct Case {
        float match, limit, target, expected;
    };
    const Case cases[] = {
        {0.5f, 0, 40, 20}, {0.5f, 15, 40, 15}, {1, 15, -40, -15}, {0.25f, 15, -40, -10}};
    for (const Case& c : cases) {
        TestWorld world;
        Object& target = world->create_object("Target");
        Object& prop = world->create_object("Prop");
        auto* lock = prop.add_component<LockRotation>();
        lock->targetTransform = &target.transform();
        lock->matchToTarget = c.match;
        lock->limitMatch = c.limit;
        target.transform().set_euler_angles({0, 0, c.target});
        world.frames(2);
        EXPECT_NEAR(signed_angle(prop.transform().euler_angles().z), c.expected, 1e-3)
            << "match " << c.match << " limit " << c.limit << " target " << c.target;
    }
}

} // namespace
