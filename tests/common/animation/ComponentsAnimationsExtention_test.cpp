/*
 * Checks the routines that animate components directly: moves, scales, rotations, colours, fades
 * and exits from the screen. Anim builds the world, a canvas and a Host that runs the routines;
 * tests either call Run and look at the end state, or start a routine and look at it midway. The
 * first step is taken inside start_routine, so a test can read the first write without running a
 * frame. Several tests pin down when a start value is read and which axes are written back,
 * because this decides how two animations on one target mix.
 */
#include "common/animation/Animators.h"
#include "common/animation/ComponentsAnimationsExtention.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Common;
using CAE = ComponentsAnimationsExtention;
using platform::Color;
using platform::Routine;
using platform::Vector3;
using testing_support::TestWorld;

namespace {

struct Host : platform::Behaviour {};

// A 1920 x 1080 screen with a canvas at scale 1, a host for routines and frames of 0.1 s.
struct Anim : testing::Test {
    Anim() : world({"A"}, 0.1) {
        world->screen() = {1920, 1080, 96};
        host = world->create_object("host").add_component<Host>();
        canvas = &world->create_object("canvas");
        canvas->add_component<platform::Canvas>();
        // A frame has to have run before a routine starts, because the first step, taken at the
        // call, already counts a delta of 0.1 s.
        world.frames(1);
    }
    // An element of `size` anchored at the screen's bottom-left corner.
    platform::RectTransform& Element(platform::Vector2 size,
                                     platform::Vector2 pivot = {0.5f, 0.5f}) {
        platform::Object& o = world->create_object("element", canvas);
        auto* rt = o.add_component<platform::RectTransform>();
        // With both anchors on one point, sizeDelta is the size itself and anchoredPosition the
        // distance of the pivot from the corner, so the numbers in the tests read as pixels.
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = pivot;
        rt->sizeDelta = size;
        rt->anchoredPosition = {500, 500};
        return *rt;
    }
    platform::Transform& Plain(Vector3 position = {0, 0, 0}) {
        platform::Transform& t = world->create_object("thing").transform();
        t.set_local_position(position);
        return t;
    }
    // Runs the routine to its end; the frames it took.
    int Run(Routine routine, int limit = 1000) {
        // The result does not include the step taken here, so a routine that ends at once gives 0.
        const auto handle = host->start_routine(std::move(routine));
        int frames = 0;
        while (world->is_running(handle) && frames < limit) {
            world.frames(1);
            ++frames;
        }
        return frames;
    }
    TestWorld world;
    Host* host = nullptr;
    platform::Object* canvas = nullptr;
};

TEST_F(Anim, MovesLandExactlyOnTheEndAndEndTheFrameAfter) {
    platform::Transform& t = Plain({1, 1, 1});
    // 11 regular values (the first at the call) up to 1.1 s, then the exact end in frame 11;
    // finished one frame later.
    EXPECT_EQ(Run(CAE::AnimLocalPosition(t, {3, 1, 1}, 1.05f, Animators::easeOutBack)), 12);
    // The last eased write, at 1.1 s of 1.05 s, is not on the target; this exact comparison needs
    // the separate final write.
    EXPECT_EQ(t.local_position(), (Vector3{3, 1, 1}));
}

TEST_F(Anim, UniformScaleIsUniformFromTheFirstWrite) {
    platform::Transform& t = Plain();
    t.set_local_scale({1, 3, 1});
    // The scale starts uneven, with 3 on y, and no frame is run, so the first write alone must
    // have made the axes equal.
    host->start_routine(CAE::AnimLocalScale(t, 2, 1, Animators::easeInQuad));
    const Vector3 s = t.local_scale();
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
}

TEST_F(Anim, ASingleAxisMoveRewritesTheOtherAxesItCopied) {
    platform::Transform& t = Plain({0, 0, 0});
    host->start_routine(CAE::AnimLocalPositionY(t, 5, 1, Animators::easeInQuad));
    host->start_routine(CAE::AnimLocalPositionX(t, 5, 1, Animators::easeInQuad));
    // Read after both first steps. The y move had then written 5 * 0.1 * 0.1 = 0.05, which the x
    // move copied and from now on writes back over the newer y values.
    const float copied_y = t.local_position().y;
    world.frames(3);
    EXPECT_GT(t.local_position().x, 0);
    EXPECT_EQ(t.local_position().y, copied_y) << "the x move, stepped last, writes back its y";
}

TEST_F(Anim, StartsAreReadAtTheCallOrAtTheFirstStepAsEachOperationSays) {
    platform::Transform& t = Plain({0, 0, 0});
    Routine from_call = CAE::AnimLocalPositionX(t, 10, 1, Animators::easeInQuad);
    Routine from_first_step = CAE::AnimLocalPositionY(t, 10, 1, Animators::easeInQuad);
    t.set_local_position({4, 4, 0});
    host->start_routine(std::move(from_call));
    EXPECT_LT(t.local_position().x, 1) << "started from the x at the call, 0";
    // The x move has just written the position, so it is put back before the y move takes its
    // first step. Starting from 4, that step gives 4 + 6 * 0.01 = 4.06; from the y at the call, 0,
    // it would give 0.1.
    t.set_local_position({4, 4, 0});
    host->start_routine(std::move(from_first_step));
    EXPECT_GT(t.local_position().y, 4) << "started from the y at the first step, 4";
}

TEST_F(Anim, WorldScaleIsReachedThroughTheParentsScale) {
    platform::Object& parent = world->create_object("parent");
    parent.transform().set_local_scale(Vector3(2));
    platform::Transform& t = world->create_object("child", &parent).transform();
    Run(CAE::AnimScale(t, 3, 0.5f, Animators::easeOutQuad));
    EXPECT_FLOAT_EQ(t.lossy_scale().x, 3);
    // A world scale of 3 under a parent scaled by 2 needs a local scale of 3 / 2 = 1.5.
    EXPECT_FLOAT_EQ(t.local_scale().x, 1.5f);
}

TEST_F(Anim, RotationsTakeTheShortestArcAndLandOnTheTarget) {
    platform::Transform& t = Plain();
    t.set_local_euler_angles({0, 0, 10});
    const auto handle =
        host->start_routine(CAE::ActLocalEulerAngles(t, {0, 0, 350}, 1, Animators::easeInOutCubic));
    // With the step at the start this is 0.6 s, where the curve is at 0.744. The short way of -20
    // degrees then gives 10 - 14.9, about 355; the long way of 340 would be near 263.
    world.frames(5);
    const float mid = t.local_euler_angles().z;
    EXPECT_TRUE(mid < 10 || mid > 350) << "turns back through 0, not forward through 180: " << mid;
    while (world->is_running(handle)) {
        world.frames(1);
    }
    EXPECT_NEAR(t.local_euler_angles().z, 350, 1e-3f);
}

TEST_F(Anim, ColourStaysBetweenTheColoursWhileFadeOvershoots) {
    platform::Object& o = world->create_object("sprite");
    auto* sprite = o.add_component<platform::SpriteRenderer>();
    sprite->color = {0, 0, 0, 0};
    const auto handle =
        host->start_routine(CAE::AnimColor(*sprite, Color{1, 1, 1, 1}, 1, Animators::easeOutBack));
    float highest = 0;
    while (world->is_running(handle)) {
        world.frames(1);
        highest = std::max(highest, sprite->color.r);
    }
    EXPECT_LE(highest, 1.0f);
    sprite->color = {0.5f, 0.5f, 0.5f, 0};
    // The first routine has ended, so just one animation writes this sprite. Here the alpha may
    // pass 1, unlike the channels of AnimColor, and the final write brings it to exactly 1.
    const auto fade = host->start_routine(CAE::AnimFade(*sprite, 1, 1, Animators::easeOutBack));
    highest = 0;
    while (world->is_running(fade)) {
        world.frames(1);
        highest = std::max(highest, sprite->color.a);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(sprite->color, (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(Anim, FadeOutWithResetStartsOpaqueAndKeepsTheColour) {
    platform::Object& o = world->create_object("sprite");
    auto* sprite = o.add_component<platform::SpriteRenderer>();
    sprite->color = {0.2f, 0.3f, 0.4f, 0};
    host->start_routine(CAE::AnimFadeOut(*sprite, true, 1, Animators::easeInQuad));
    // The sprite starts transparent. The reset sets the alpha to 1 first, and the first step takes
    // off 0.1 * 0.1, leaving 0.99.
    EXPECT_GT(sprite->color.a, 0.9f);
    EXPECT_EQ(sprite->color.r, 0.2f);
}

TEST_F(Anim, GroupsLabelsAndFillAmountsReachTheirEnds) {
    auto* group = canvas->add_component<platform::CanvasGroup>();
    platform::Object& o = world->create_object("label", canvas);
    auto* label = o.add_component<platform::Text>();
    auto* image = o.add_component<platform::Image>();
    std::vector<Routine> all;
    all.push_back(CAE::AnimFade(*group, 0, 0.35f, Animators::easeOutQuad));
    all.push_back(CAE::AnimFadein(*label, true, 0.5f, Animators::easeOutQuad));
    all.push_back(CAE::ActFillamount(*image, 0.25f, 0.5f, Animators::easeOutQuad));
    // The three run side by side with different lengths, and Run returns once the longest is done,
    // so the end values can be read right after it.
    Run(CAE::AnimParallel(*host, std::move(all)));
    EXPECT_EQ(group->alpha, 0);
    EXPECT_EQ(label->color.a, 1);
    EXPECT_EQ(image->fillAmount, 0.25f);
}

TEST_F(Anim, OutOfScreenLeftOnTheScreenEndsHalfTheWidthPastTheEdge) {
    platform::RectTransform& rt = Element({200, 100});
    Run(CAE::ActOutOfScreenLeftCanvas(rt, 0.5f, Animators::easeOutSine));
    // The pivot is in the middle of the 200 wide element, so it must end 100 left of the edge for
    // the right side to lie at 0.
    EXPECT_NEAR(CAE::ElementPosition(rt).x, -100, 1e-3f);
    EXPECT_NEAR(rt.rect().x + rt.rect().width, 0, 1e-3f) << "the right edge just left the screen";
    EXPECT_NEAR(CAE::ElementPosition(rt).y, 500, 1e-3f);
}

TEST_F(Anim, OutOfScreenEndsPastEachEdge) {
    struct Case {
        CAE::ScreenEdge edge;
        float expected;
    };
    platform::RectTransform& rt = Element({300, 100}, {0.25f, 0.75f});
    // The pivot is 75 from the left side and 225 from the right, 75 from the bottom and 25 from
    // the top. Leaving to the left takes 0 - 225, to the right 1920 + 75, down 0 - 25 and up 1080
    // + 75.
    for (const Case c : {Case{CAE::ScreenEdge::Left, -225}, Case{CAE::ScreenEdge::Right, 1995},
                         Case{CAE::ScreenEdge::Down, -25}, Case{CAE::ScreenEdge::Up, 1155}}) {
        EXPECT_FLOAT_EQ(CAE::OutOfScreenEnd(rt, c.edge, true), c.expected);
    }
}

TEST_F(Anim, ParallelEndsWithTheLongestAndStoppingItLeavesTheOthersRunning) {
    std::vector<Routine> two;
    two.push_back(CAE::WaitForSeconds(0.5f));
    two.push_back(CAE::WaitForSeconds(1));
    // The tolerance of one frame covers a wait that ends just before or after a multiple of 0.1 s.
    EXPECT_NEAR(Run(CAE::AnimParallel(*host, std::move(two))), 10, 1);

    platform::Transform& t = Plain();
    std::vector<Routine> one;
    one.push_back(CAE::AnimLocalPosition(t, {5, 0, 0}, 1, Animators::easeInQuad));
    const auto side = host->start_routine(CAE::AnimParallel(*host, std::move(one)));
    world.frames(2);
    // This ends just the routine that waits for the parts. The parts were started on the host as
    // routines of their own, so the move still finishes within the next 2 s.
    host->stop_routine(side);
    world.frames(20);
    EXPECT_EQ(t.local_position().x, 5) << "the move belongs to the host, not to the parallel one";
}

TEST_F(Anim, ADestroyedTargetIsNotWrittenAgain) {
    platform::Transform& t = Plain();
    const auto handle =
        host->start_routine(CAE::AnimLocalPosition(t, {5, 0, 0}, 1, Animators::easeInQuad));
    world->destroy(t.object());
    // After the destruction t must not be used, so the test asks only for the handle. The move of
    // 1 s would still be running after 3 frames if it did not notice that its target is gone.
    world.frames(3);
    EXPECT_FALSE(world->is_running(handle));
}

} // namespace
