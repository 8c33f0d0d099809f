/*
 * Checks a component that slides an interface element off the screen and back, with or without a
 * slide. The fixture builds a world stepped in 0.1 s frames, and the tests call the move methods,
 * run some frames and read back position, active flag and state. A finished slide out leaves the
 * element inactive, and moving in activates it again.
 */
#include "common/animation/ComponentsAnimationsExtention.h"
#include "common/animation/MoveOutOfScreen.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace Common;
using testing_support::TestWorld;

namespace {

// A 300 x 100 message on a 1920 x 1080 screen-space interface, at home at (500, 500).
struct Slide : testing::Test {
    Slide() : world({"A"}, 0.1) {
        world->screen() = {1920, 1080, 96};
        platform::Object& canvas = world->create_object("canvas");
        canvas.add_component<platform::Canvas>();
        platform::Object& o = world->create_object("message", &canvas);
        rt = o.add_component<platform::RectTransform>();
        // Both anchors sit in the same corner, so anchoredPosition is a plain offset from it and
        // X() reads 500 at home.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->sizeDelta = {300, 100};
        rt->anchoredPosition = {500, 500};
        move = o.add_component<MoveOutOfScreen>();
        move->Canvas = true;
        move->_direction = MoveOutOfScreen::Direction::RIGHT;
        world.frames(1);
    }
    float X() const { return ComponentsAnimationsExtention::ElementPosition(*rt).x; }
    bool Active() const { return rt->object().active_self(); }
    TestWorld world;
    platform::RectTransform* rt = nullptr;
    MoveOutOfScreen* move = nullptr;
};

TEST_F(Slide, AFreshElementIsInAndSlidesOutThenGoesInactive) {
    move->MoveIn();
    world.frames(2);
    EXPECT_EQ(X(), 500) << "already in: nothing moves";
    move->MoveOut();
    EXPECT_TRUE(move->InMoving());
    world.frames(15);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(move->InMoving());
    // Fully out to the right means half the width past the edge: 1920 + 300 / 2 = 2070.
    EXPECT_NEAR(X(), 1920 + 150, 1e-2f);
    EXPECT_EQ(move->State(), MoveOutOfScreen::EState::Out);
}

TEST_F(Slide, MoveInSlidesBackHome) {
    move->MoveOutImmediately();
    EXPECT_FALSE(Active());
    EXPECT_NEAR(X(), 2070, 1e-2f);
    move->MoveIn();
    EXPECT_TRUE(Active());
    world.frames(15);
    EXPECT_NEAR(X(), 500, 1e-3f);
    EXPECT_EQ(move->State(), MoveOutOfScreen::EState::In);
}

TEST_F(Slide, MoveOutImmediatelyWhenOutOnlyDeactivates) {
    move->MoveOutImmediately();
    move->MoveInImmediately();
    EXPECT_NEAR(X(), 500, 1e-3f);
    move->MoveOutImmediately();
    // 10 serves as a marker: a second placement would overwrite it with 2070.
    rt->anchoredPosition = {10, 500};
    move->MoveOutImmediately();
    EXPECT_FALSE(Active());
    EXPECT_EQ(rt->anchoredPosition.x, 10) << "already out: not placed again";
}

TEST_F(Slide, MoveInDuringTheSlideOutComesBackFromWhereItWas) {
    move->MoveOut();
    world.frames(4);
    const float reached = X();
    EXPECT_GT(reached, 500);
    move->MoveIn();
    world.frames(1);
    // One frame later x must lie between home and the point reached, so the return neither jumps
    // home nor starts from outside the screen.
    EXPECT_LT(X(), reached);
    EXPECT_GT(X(), 500);
    world.frames(15);
    EXPECT_TRUE(Active());
    EXPECT_NEAR(X(), 500, 1e-3f);
}

TEST_F(Slide, ACutOffSlideIsNotLeftMoving) {
    move->MoveOut();
    world.frames(2);
    move->MoveOutImmediately();
    EXPECT_FALSE(move->InMoving());
}

} // namespace
