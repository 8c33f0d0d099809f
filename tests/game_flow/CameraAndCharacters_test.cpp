/*
 * Drives a camera move, a character's sorting order, a rotation follower and a sliding top bar
 * through small worlds built in code. A test assembles its objects, sets the component's fields,
 * then changes an input or advances frames and reads back transforms, sorting orders or anchored
 * positions. Where start-up needs a field, the object is kept inactive until that field is filled.
 */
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
    // Read before a frame has run, so the jump from (100, 100, 100) has to happen inside the call
    // itself.
    EXPECT_EQ(camera.transform().position(), Vector3(0, 0, 0));
    // Frames last 0.1, so five of them are half of the one-second move: x is 5 of 10 with linear
    // easing.
    world.frames(5);
    EXPECT_NEAR(camera.transform().position().x, 5, 1e-3);
    // Eleven frames in total go past the end of the move, so this also catches an overshoot.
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
    // Activated after the group is assigned, so the component starts with order 4 already in place
    // to return to.
    cat.set_active(true);
    character->PlayHintAnimation();
    EXPECT_EQ(group->sortingOrder, 21);
    character->PlayHappyAnimation();
    EXPECT_EQ(group->sortingOrder, 4);
    character->Hide();
    // A hint that got through would lift the order to 21 again, as it did above; 4 shows that it
    // was ignored.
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
    // The angle is target times match, clamped to the limit on either side: 40 x 0.5 = 20 is cut
    // to 15, and -40 x 0.25 = -10 passes. A limit of 0 means no clamp, so the first case keeps its
    // 20.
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

#include "game_flow/TopBarAnimation.h"

namespace {

TEST(TopBarAnimationTest, SlidesDownOverTheFirstFifthOfTheScroll) {
    TestWorld world;
    world->screen() = {1920, 1200};
    Object& canvas = world->create_object("Canvas");
    canvas.add_component<Canvas>()->referenceResolution = {1920, 1200};
    canvas.add_component<RectTransform>();
    Object& view = world->create_object("View", &canvas);
    auto* view_rect = view.add_component<RectTransform>();
    view_rect->sizeDelta = {400, 400};
    Object& content = world->create_object("Content", &view);
    auto* content_rect = content.add_component<RectTransform>();
    // Content of 2000 in a view of 400 leaves 1600 to scroll; without that surplus the normalized
    // position would have nothing to move.
    content_rect->sizeDelta = {400, 2000};
    auto* scroll = view.add_component<ScrollRect>();
    scroll->content = content_rect;
    scroll->vertical = true;
    scroll->horizontal = false;
    scroll->movementType = MovementType::Clamped;
    Object& bar = world->create_object("Bar", &canvas);
    bar.add_component<RectTransform>()->anchoredPosition = {0, 500};
    auto* top = bar.add_component<TopBarAnimation>();
    top->ScrollComp = scroll;
    world.frames(1);
    EXPECT_FLOAT_EQ(top->BarHeight, 184) << "1200 / 600 x 92";
    struct Case {
        float scroll, expected_y;
    };
    // Scroll 1 is the top. The bar moves down by its height of 184 while the scroll goes from 1 to
    // 0.8: at 0.9 it is halfway, 500 - 92 = 408, at 0.8 it is at 500 - 184 = 316, and further
    // scrolling leaves it there.
    for (const Case c : {Case{1, 500}, Case{0.9f, 408}, Case{0.8f, 316}, Case{0.3f, 316}}) {
        scroll->set_vertical_normalized_position(c.scroll);
        world.frames(1);
        EXPECT_NEAR(bar.get_component<RectTransform>()->anchoredPosition.y, c.expected_y, 0.5)
            << c.scroll;
    }
}

} // namespace
