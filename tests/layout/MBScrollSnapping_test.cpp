#include "layout/IEndlessRow.h"
#include "layout/MBScrollSnapping.h"
#include "platform/input/input.h"
#include "test_world.h"

#include <gtest/gtest.h>

using Core::ESnapTarget;
using Core::MBScrollSnapping;
using platform::RectTransform;
using testing_support::TestWorld;

namespace {

// A row whose wrapping the test switches.
struct TestRow : platform::Behaviour, Core::IEndlessRow {
    bool endless = false;
    bool RowIsEndless() const override { return endless; }
};

RectTransform& Rect(platform::Object& o, platform::Vector2 anchor, platform::Vector2 pivot,
                    platform::Vector2 size, platform::Vector2 position) {
    auto* rt = o.add_component<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->pivot = pivot;
    rt->sizeDelta = size;
    rt->anchoredPosition = position;
    return *rt;
}

// A 600 x 200 viewport centred on a 1920 x 1080 screen, its content a row of five 200-wide
// items starting at the viewport's centre: item i is centred when the content's x is
// -(100 + 200 i).
struct Snapping : testing::Test {
    explicit Snapping(double delta = 1.0 / 60.0) : world({"A"}, delta) {
        world->screen() = {1920, 1080, 96};
        platform::Object& canvas = world->create_object("canvas");
        canvas.add_component<platform::Canvas>();
        platform::Object& viewport = world->create_object("viewport", &canvas);
        Rect(viewport, {0, 0}, {0.5f, 0.5f}, {600, 200}, {960, 540});
        viewport.add_component<platform::Image>();
        scroll = viewport.add_component<platform::ScrollRect>();
        scroll->movementType = platform::MovementType::Unrestricted;
        scroll->inertia = false;
        scroll->vertical = false;
        platform::Object& content_object = world->create_object("content", &viewport);
        content = &Rect(content_object, {0.5f, 0.5f}, {0, 0.5f}, {1000, 200}, {0, 0});
        row = content_object.add_component<TestRow>();
        scroll->content = content;
        for (int i = 0; i < 5; ++i) {
            platform::Object& item = world->create_object("item", &content_object);
            Rect(item, {0, 0.5f}, {0, 0.5f}, {200, 200}, {200.0f * static_cast<float>(i), 0});
        }
        snap = viewport.add_component<MBScrollSnapping>();
        snap->SnapTo = {960, 540, 0};
    }
    float X() const { return content->anchoredPosition.x; }
    // A swipe of `pixels` to the left, with the scroll view's speed at its end.
    void Swipe(float pixels, float velocity) {
        platform::PointerEvent begin{.position = {1000, 540}, .press_position = {1000, 540}};
        snap->OnBeginDrag(begin);
        scroll->set_velocity({velocity, 0});
        platform::PointerEvent end{.position = {1000 - pixels, 540}, .press_position = {1000, 540}};
        snap->OnEndDrag(end);
    }
    TestWorld world;
    platform::ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    TestRow* row = nullptr;
    MBScrollSnapping* snap = nullptr;
};

TEST_F(Snapping, EachFrameAtSixtyFramesASecondClosesASixthOfTheDistance) {
    world.frames(1);
    float remaining = X() - -100.0f;
    EXPECT_NEAR(remaining, 100.0f * 5 / 6, 1e-3f);
    for (int i = 0; i < 5; ++i) {
        world.frames(1);
        const float now = X() - -100.0f;
        EXPECT_NEAR(now / remaining, 5.0f / 6, 1e-3f);
        remaining = now;
    }
}

struct SlowSnapping : Snapping {
    SlowSnapping() : Snapping(0.2) {}
};

TEST_F(SlowSnapping, AtFiveFramesASecondTheContentLandsInOneFrame) {
    world.frames(1);
    EXPECT_FLOAT_EQ(X(), -100);
}

TEST_F(Snapping, ComesToTheNearestChildFromEitherSideAndFromRest) {
    for (const float start : {-750.0f, -650.0f}) {
        content->anchoredPosition.x = start;
        world.frames(120);
        EXPECT_NEAR(X(), -700, 1e-2f) << "from " << start;
        EXPECT_EQ(snap->SnappedChildIdx(), 3);
    }
    world.frames(60);
    EXPECT_NEAR(X(), -700, 1e-2f) << "at rest it stays";
}

TEST_F(Snapping, NothingIsPulledWhileTheContentIsHeld) {
    content->anchoredPosition.x = -750;
    snap->OnPointerDown({});
    world.frames(10);
    EXPECT_EQ(X(), -750);
    snap->OnPointerUp({});
    world.frames(1);
    EXPECT_GT(X(), -750);
}

TEST_F(Snapping, AChildAtEqualDistanceToAnotherLosesToTheLowerIndex) {
    snap->SnapTo = {1160, 540, 0};
    world.frames(1);
    EXPECT_EQ(snap->SnappedChildIdx(), 0);
}

TEST_F(Snapping, InNextModeOnlyALongEnoughSwipeMovesOneChild) {
    snap->SnapTarget = ESnapTarget::Next;
    // 4 mm at 96 dots per inch is about 15 pixels, under the 5 mm needed.
    Swipe(15, -500);
    EXPECT_EQ(snap->SnappedChildIdx(), 0);
    world.frames(120);
    EXPECT_NEAR(X(), -100, 1e-2f) << "back to the child it started on";
    Swipe(30, -500);
    EXPECT_EQ(snap->SnappedChildIdx(), 1);
    world.frames(120);
    Swipe(30, 500);
    EXPECT_EQ(snap->SnappedChildIdx(), 0);
    world.frames(120);
    Swipe(30, 500);
    EXPECT_EQ(snap->SnappedChildIdx(), 0) << "no child before the first on a row that ends";
    world.frames(120);
    row->endless = true;
    Swipe(30, 500);
    EXPECT_EQ(snap->SnappedChildIdx(), 4) << "an endless row wraps to the last";
}

TEST_F(Snapping, ScrollNextStopsAtTheLastChildUnlessTheRowIsEndless) {
    snap->SetSnappedChildIdx(4);
    snap->ScrollNext();
    EXPECT_EQ(snap->SnappedChildIdx(), 4);
    row->endless = true;
    snap->ScrollNext();
    EXPECT_EQ(snap->SnappedChildIdx(), 0);
    snap->ScrollPreview();
    EXPECT_EQ(snap->SnappedChildIdx(), 4);
    row->endless = false;
    snap->SetSnappedChildIdx(0);
    snap->ScrollPreview();
    EXPECT_EQ(snap->SnappedChildIdx(), 0);
}

TEST_F(Snapping, AChosenChildHoldsUntilTheNextDragEnds) {
    snap->ScrollNext();
    snap->ScrollNext();
    world.frames(120);
    EXPECT_NEAR(X(), -500, 1e-2f);
    Swipe(5, 0);
    world.frames(120);
    EXPECT_EQ(snap->SnappedChildIdx(), 2) << "the nearest again once the drag ended";
}

TEST_F(Snapping, ARealSwipeWithThePointerMovesToTheNextChild) {
    snap->SnapTarget = ESnapTarget::Next;
    scroll->inertia = true;
    world->system<platform::ui::UiSystem>();
    auto& input = world->system<platform::Input>();
    world.frames(60);
    input.inject_pointer_move({1100, 540});
    input.inject_pointer_down();
    world.frames(1);
    for (float x = 1080; x >= 1000; x -= 20) {
        input.inject_pointer_move({x, 540});
        world.frames(1);
    }
    input.inject_pointer_up();
    world.frames(1);
    EXPECT_EQ(snap->SnappedChildIdx(), 1);
}

} // namespace
