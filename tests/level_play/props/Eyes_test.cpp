/*
 * Moves a simulated pointer and checks where the pupils end up. The constructor prepares them on
 * an inactive object, start() activates it and runs the first frame, and point() injects a pointer
 * position and runs more frames. Whatever the first frame must already see, such as the screen
 * size or the frame time, is set before start().
 */
#include "game_flow/CharacterAnimator.h"
#include "level_play/progress_test_support.h"
#include "level_play/props/Eyes.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// Pupils at (1, 1) under a canvas at its reference size (scale factor 1) that look 0.01 unit per
// pixel away from the screen's centre, inside a box of ±0.5 by ±0.3 around the origin.
class EyesTest : public testing::Test {
protected:
    EyesTest() {
        world->screen() = {1920, 1080, 96};
        Object& hud = world->create_object("HUD");
        canvas = hud.add_component<Canvas>();
        Object& pupils = world->create_object("Pupils");
        pupils.set_active(false);
        pupils.transform().set_local_position({0.1f, 0.1f, 0});
        eyes = pupils.add_component<Eyes>();
        eyes->canvas = canvas;
        eyes->multiplier = {0.01f, 0.01f};
        // Puts the zero point at the screen's centre: 960 * 0.01 - 9.6 = 0 and 540 * 0.01 - 5.4 =
        // 0.
        eyes->offset = {-9.6f, -5.4f};
        eyes->limitLeft = -0.5f;
        eyes->limitRight = 0.5f;
        eyes->limitDown = -0.3f;
        eyes->limitTop = 0.3f;
    }
    void start() {
        eyes->object().set_active(true);
        world.frames(1);
    }
    void point(Vector2 pixels, int frames = 1) {
        world->system<Input>().inject_pointer_move(pixels);
        world.frames(frames);
    }
    Vector3 pupil() { return eyes->transform().local_position(); }

    TestWorld world{{"A"}, 0.1};
    Canvas* canvas = nullptr;
    Eyes* eyes = nullptr;
};

TEST_F(EyesTest, FollowThePointerWithinTheirLimits) {
    struct Case {
        Vector2 pointer;
        Vector2 flip;
        Vector2 expected;
    };
    // Worked from the rest position of 0.1: 970 * 0.01 - 9.6 = 0.1, so x = 0.2. The flip acts on
    // that sum, which gives -0.2 and not 0.1 - 0.1 = 0.
    const Case cases[] = {
        {{970, 545}, {1, 1}, {0.2f, 0.15f}},   // a little right of and above the centre
        {{1920, 1080}, {1, 1}, {0.5f, 0.3f}},  // the top right corner: held at the limits
        {{0, 0}, {1, 1}, {-0.5f, -0.3f}},      // the bottom left corner
        {{970, 545}, {-1, 1}, {-0.2f, 0.15f}}, // mirrored in x
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << ", " << c.pointer.y);
        eyes->flipDirection = c.flip;
        point(c.pointer);
        EXPECT_NEAR(pupil().x, c.expected.x, 1e-4);
        EXPECT_NEAR(pupil().y, c.expected.y, 1e-4);
        EXPECT_EQ(pupil().z, 0);
    }
}

TEST_F(EyesTest, MoveAtMostAHundredUnitsASecond) {
    world->time().set_fixed_frame_delta(0.001);
    eyes->limitRight = 100;
    // Injected before start(), so the first frame already moves. The target is 0.1 + 9.6 = 9.7,
    // while a frame allows only 100 * 0.001 = 0.1 unit; the raised right limit keeps the clamp out
    // of the way.
    world->system<Input>().inject_pointer_move({1920, 540});
    start();
    EXPECT_NEAR(pupil().x, 0.1f + 0.1f, 1e-4);
    point({1920, 540}, 2);
    EXPECT_NEAR(pupil().x, 0.1f + 0.3f, 1e-4);
}

TEST_F(EyesTest, ScaleWithTheCanvas) {
    world->screen() = {960, 540, 96};
    start();
    // The scale factor is 0.5 here and divides after the offset is added: (9.7 - 9.6) / 0.5 = 0.2,
    // so x = 0.3, still inside the limit of 0.5.
    point({970, 545});
    EXPECT_NEAR(pupil().x, 0.1f + 0.1f / 0.5f, 1e-4);
    EXPECT_NEAR(pupil().y, 0.1f + 0.05f / 0.5f, 1e-4);
}

TEST_F(EyesTest, RestWhileTheCharacterIsHidden) {
    // The eyes are not handed this character; they have to find it in the world themselves.
    auto* character = world->create_object("Cat").add_component<CharacterAnimator>();
    character->isHidden = true;
    start();
    point({1920, 1080});
    EXPECT_NEAR(pupil().x, 0.1f, 1e-6);
    // With the flag off the hidden character no longer counts, and the target of 9.7 is held at
    // the limit of 0.5.
    eyes->hasCharacterAnimator = false;
    point({1920, 1080});
    EXPECT_NEAR(pupil().x, 0.5f, 1e-6);
}

TEST_F(EyesTest, OpenEyesRaisesTheSecondLayer) {
    level_play_testing::copy_controllers(world);
    auto* animator = eyes->object().add_component<Animator>();
    animator->controller = "animations/moods.controller.json";
    eyes->eyesAnimator = animator;
    start();
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    eyes->OpenEyes();
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
}

} // namespace
