/*
 * Exercises ScrollRect through injected pointer input, direct setters and scene data. The
 * fixture's strip is 1500 wide in a view of 500, so 1000 units are hidden and x() runs from 0 at
 * the near edge to -1000 at the far one. Input only takes effect when the world is stepped, one
 * frame of 1/60 second at a time, so 60 frames are a second of coasting or springing back.
 * Distances are given in canvas units and turned into pixels by px().
 */
#include "platform/engine/probe.h"
#include "platform/input/input.h"
#include "test_world.h"
#include "ui_test_support.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;
using testing::ElementsAre;

namespace {

constexpr double kFrame = 1.0 / 60;

// A horizontal strip on a screen `scale` times the reference size: the viewport View at
// (100, 100)-(600, 300) canvas units shows the left third of a 1500-wide Content, which holds
// a button Item at (150, 150)-(250, 250). Driven through the world's input, frame by frame.
class ScrollStrip : public testing::Test {
protected:
    // The scale changes only the screen's size. Elements keep their canvas units, so the same
    // expected numbers hold for each scale.
    explicit ScrollStrip(float scale = 1) : scale(scale) {
        world->screen() = {static_cast<int>(1920 * scale), static_cast<int>(1080 * scale)};
        Object& view = make_element(canvas.object(), "View", at(100, 100, 500, 200));
        view.add_component<Image>();
        scroll = view.add_component<ScrollRect>();
        Object& strip = make_element(view, "Content", at(0, 0, 1500, 200));
        content = strip.get_component<RectTransform>();
        Object& item = make_element(strip, "Item", at(50, 50, 100, 100));
        item.add_component<Image>();
        item.add_component<Button>()->add_listener([this] { ++clicks; });
        scroll->content = content;
        // Only the horizontal axis scrolls, so vertical pointer movement must leave the content
        // alone.
        scroll->vertical = false;
        world->system<ui::UiSystem>();
    }
    Input& input() { return world->system<Input>(); }
    // Canvas units as screen pixels.
    Vector2 px(Vector2 units) const { return units * scale; }
    void press(Vector2 units) {
        input().inject_pointer_move(px(units));
        input().inject_pointer_down();
        world->step();
    }
    void move_to(Vector2 units) {
        input().inject_pointer_move(px(units));
        world->step();
    }
    void release() {
        input().inject_pointer_up();
        world->step();
    }
    // Presses on the item and moves just past the drag threshold, so the drag has begun there.
    void begin_drag() {
        // Reaching the threshold takes 30 units, or 15 pixels on the half-size screen. This
        // stretch does not move the content, so the tests measure their drags from kDragStart and
        // not from the point of the press.
        press(kOnItem);
        move_to(kDragStart);
    }
    // Drags from the item by `units` in `frames` equal steps and lets go.
    void fling(Vector2 units, int frames) {
        begin_drag();
        // Each position is worked out from kDragStart, so the last step lands on the full distance
        // without summed rounding errors.
        for (int i = 1; i <= frames; ++i) {
            move_to(kDragStart + units * (static_cast<float>(i) / frames));
        }
        release();
    }
    float x() const { return content->anchoredPosition.x; }

    // Declared ahead of the canvas, which is created inside the world as the members are
    // initialised.
    testing_support::TestWorld world{{"A"}, kFrame};
    float scale;
    Canvas& canvas = make_canvas(*world, "Canvas");
    ScrollRect* scroll;
    RectTransform* content;
    int clicks = 0;
    static constexpr Vector2 kOnItem{200, 200};
    static constexpr Vector2 kDragStart{230, 200};
};

class ScrollStripOnScreen : public ScrollStrip, public testing::WithParamInterface<float> {
protected:
    ScrollStripOnScreen() : ScrollStrip(GetParam()) {}
};

// Positions follow from the distance to the start of the drag, not from the step before: -40 and
// then -300, both within the hidden 1000. The vertical parts of the moves are ignored. The press
// began on the item, so clicks staying at 0 shows that a drag takes the click away from the
// button.
TEST_P(ScrollStripOnScreen, DraggedContentFollowsThePointerInCanvasUnits) {
    begin_drag();
    EXPECT_EQ(x(), 0);
    move_to(kDragStart + Vector2(-40, 30));
    EXPECT_FLOAT_EQ(x(), -40);
    move_to(kDragStart + Vector2(-300, -10));
    EXPECT_FLOAT_EQ(x(), -300);
    EXPECT_EQ(content->anchoredPosition.y, 0);
    EXPECT_TRUE(scroll->is_dragging());
    release();
    EXPECT_FALSE(scroll->is_dragging());
    EXPECT_EQ(clicks, 0);
}

INSTANTIATE_TEST_SUITE_P(, ScrollStripOnScreen, testing::Values(1.0f, 0.5f),
                         [](const testing::TestParamInfo<float>& info) {
                             return info.param == 1 ? std::string("ReferenceScreen")
                                                    : std::string("HalfSizeScreen");
                         });

TEST_F(ScrollStrip, TapOnAButtonInsideClicksItAndLeavesTheContent) {
    press(kOnItem);
    // Four units stay below the drag threshold, so the gesture remains a tap and the button inside
    // gets its click.
    move_to(kOnItem + Vector2(4, 0));
    release();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(x(), 0);
}

class ScrollStripNormalized : public ScrollStrip, public testing::WithParamInterface<float> {};

// A position of 0.25 hides a quarter of the 1000 spare units on the left, so x() is -250. The
// content is exactly as high as the view, and with no hidden height the vertical position reads 0.
TEST_P(ScrollStripNormalized, SettingThePositionShowsThatShareOfTheHiddenWidthAndReadsBack) {
    scroll->set_horizontal_normalized_position(GetParam());
    EXPECT_FLOAT_EQ(x(), -1000 * GetParam());
    EXPECT_NEAR(scroll->horizontal_normalized_position(), GetParam(), 1e-5);
    EXPECT_EQ(scroll->vertical_normalized_position(), 0);
}

INSTANTIATE_TEST_SUITE_P(, ScrollStripNormalized, testing::Values(0.0f, 0.25f, 1.0f));

TEST_F(ScrollStrip, NormalizedPositionLeavesAnAxisThatDoesNotScroll) {
    // Now 400 units of height are hidden, so y would have room to move. It must stay at 0 because
    // vertical scrolling is off.
    content->sizeDelta.y = 600;
    scroll->set_normalized_position({0.5f, 0.5f});
    EXPECT_EQ(content->anchoredPosition, Vector2(-500, 0));
}

// The content is 300 wide in a view of 500, so there is nothing to scroll and its normalized
// position reads 0. With the pivot on its right side, setting a position puts x at 500, which
// lines up the right edges of content and view.
TEST_F(ScrollStrip, ContentNarrowerThanTheViewRestsWhereItsPivotPutsIt) {
    content->sizeDelta.x = 300;
    content->pivot.x = 1;
    content->anchoredPosition.x = 300;
    world->step();
    EXPECT_EQ(scroll->horizontal_normalized_position(), 0);
    scroll->set_horizontal_normalized_position(1);
    EXPECT_FLOAT_EQ(x(), 500);
}

TEST_F(ScrollStrip, ClampedContentStopsAtBothEdges) {
    scroll->movementType = MovementType::Clamped;
    begin_drag();
    move_to(kDragStart + Vector2(200, 0));
    EXPECT_EQ(x(), 0);
    // Pulling 2000 units asks for twice the hidden width, so the content stops at -1000. The
    // frames after the release show that the leftover speed does not carry it further.
    move_to(kDragStart + Vector2(-2000, 0));
    EXPECT_FLOAT_EQ(x(), -1000);
    release();
    world.frames(30);
    EXPECT_FLOAT_EQ(x(), -1000);
}

// Pulls the content 200 units to the right of its near edge. It must follow by clearly less than
// the pointer, and within a second of the release be back at the edge with a velocity of exactly
// zero.
TEST_F(ScrollStrip, ElasticContentStretchesPastAnEdgeAndSpringsBack) {
    begin_drag();
    move_to(kDragStart + Vector2(200, 0));
    // The further past the edge, the less the content follows the pointer.
    EXPECT_GT(x(), 50);
    EXPECT_LT(x(), 150);
    release();
    world.frames(60);
    EXPECT_NEAR(x(), 0, 1e-3);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollStrip, ReleasedContentCoastsSlowingByTheDecelerationRateAndStops) {
    // Without edges to stop or spring at, the slowdown measured below comes from the deceleration
    // alone.
    scroll->movementType = MovementType::Unrestricted;
    fling({-200, 0}, 5);
    const float released_at = x();
    const float speed = scroll->velocity().x;
    ASSERT_LT(speed, -500);
    world.frames(60);
    EXPECT_LT(x(), released_at);
    // After one second the speed should have dropped to the deceleration rate, about 0.135 of what
    // it was. The tolerance allows for the decay being applied frame by frame.
    EXPECT_NEAR(scroll->velocity().x / speed, 0.135, 0.01);
    world.frames(300);
    // Decay by a factor only comes ever closer to zero, so an exact zero requires the motion to be
    // cut off once it is slow enough.
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
    const float stopped_at = x();
    world.frames(10);
    EXPECT_EQ(x(), stopped_at);
}

TEST_F(ScrollStrip, WithoutInertiaReleasedContentStopsAtOnce) {
    scroll->inertia = false;
    fling({-200, 0}, 5);
    const float released_at = x();
    world.frames(10);
    EXPECT_EQ(x(), released_at);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

// Starts at -500, halfway along, so that the coast ends near -800 and never meets the edge at
// -1000, where the spring would change the result.
TEST_F(ScrollStrip, SettingTheVelocityFlingsTheContent) {
    scroll->set_horizontal_normalized_position(0.5f);
    scroll->set_velocity({-600, 0});
    world.frames(300);
    // Coasting covers about the speed over ln(1 / decelerationRate) (300) before it stops.
    EXPECT_NEAR(x(), -500 - 600 / std::log(1 / 0.135f), 10);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

// At this speed the content would coast about 2500 units, far past the 1000 available, so it must
// overshoot the far edge and be drawn back within two seconds.
TEST_F(ScrollStrip, FlingPastTheEdgeSpringsBackToIt) {
    scroll->set_velocity({-5000, 0});
    world.frames(120);
    EXPECT_NEAR(x(), -1000, 1e-3);
    EXPECT_EQ(scroll->velocity(), Vector2(0, 0));
}

TEST_F(ScrollStrip, DisabledScrollViewIgnoresDragsAndStopsMoving) {
    scroll->set_enabled(false);
    fling({-200, 0}, 5);
    EXPECT_EQ(x(), 0);

    scroll->set_enabled(true);
    scroll->set_horizontal_normalized_position(0.5f);
    scroll->set_velocity({-600, 0});
    world->step();
    // Switching off and on again without a frame in between shows that disabling itself drops the
    // velocity. Otherwise the content would go on coasting in the ten frames below.
    scroll->set_enabled(false);
    scroll->set_enabled(true);
    const float stopped_at = x();
    world.frames(10);
    EXPECT_EQ(x(), stopped_at);
}

// The wheel turns vertically, but since the strip scrolls only sideways its movement goes to x:
// one notch times 40 gives -40. Turning back by two would lead to 40, past the near edge, so the
// clamped content stops at 0. Both take effect without a frame being stepped.
TEST_F(ScrollStrip, MouseWheelMovesByTheSensitivityAlongTheScrollingAxis) {
    scroll->scrollSensitivity = 40;
    scroll->scroll({0, 1});
    EXPECT_EQ(x(), -40);
    scroll->movementType = MovementType::Clamped;
    scroll->scroll({0, -2});
    EXPECT_EQ(x(), 0);
}

TEST_F(ScrollStrip, ValueChangedIsToldOncePerFrameTheContentMoves) {
    auto& probe = *world->create_object("Probe").add_component<testing_support::TestProbe>();
    scroll->onValueChanged.calls.push_back(
        {Handle<Object>(&probe.object()), "TestProbe", "Add", {1, {}}});
    std::vector<Vector2> heard;
    scroll->add_listener([&](Vector2 position) { heard.push_back(position); });
    // A frame in which nothing has moved must not report anything.
    world->step();
    scroll->set_horizontal_normalized_position(0.5f);
    // The jump to 0.5 is told in one of these three frames and not repeated in the others.
    world.frames(3);
    // The content is already at -500, so the item has moved out from under this press and the drag
    // starts on the strip itself. Beginning it moves nothing and so reports nothing. The 100 units
    // that follow bring x to -600, reported as 0.6.
    begin_drag();
    move_to(kDragStart + Vector2(-100, 0));
    EXPECT_EQ(probe.value, 2);
    EXPECT_THAT(heard, ElementsAre(Vector2(0.5f, 0), Vector2(0.6f, 0)));
}

// The references name ids of objects that come later in the same text and deeper in the tree, so
// they cannot be resolved at the moment the ScrollRect's fields are read. The content is also not
// a direct child of the scroll view but lies inside the separate viewport object.
TEST(ScrollRectSceneData, ReadsItsFieldsAndReferences) {
    testing_support::TestWorld world({"Menu"});
    world.assets.write("scenes/Menu.json", R"({"objects": [
        { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Strip", "components": [
                { "type": "RectTransform", "sizeDelta": [800, 200] },
                { "type": "ScrollRect", "content": { "ref": "items", "component": "RectTransform" },
                  "viewport": { "ref": "mask", "component": "RectTransform" },
                  "horizontal": true, "vertical": false, "movementType": "Clamped",
                  "elasticity": 0.2, "inertia": false, "decelerationRate": 0.5,
                  "scrollSensitivity": 30, "onValueChanged": [] } ],
              "children": [
                { "id": "mask", "name": "Mask", "components": [ { "type": "RectTransform" } ],
                  "children": [
                    { "id": "items", "name": "Items",
                      "components": [ { "type": "RectTransform" } ] } ] } ] } ] } ]})");
    world->open_scene(0);
    const auto* scroll = world->find_component<ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->content.get(), world->find_object("Items")->get_component<RectTransform>());
    EXPECT_EQ(scroll->viewport.get(), world->find_object("Mask")->get_component<RectTransform>());
    EXPECT_FALSE(scroll->vertical);
    EXPECT_EQ(scroll->movementType, MovementType::Clamped);
    EXPECT_FLOAT_EQ(scroll->elasticity, 0.2f);
    EXPECT_FALSE(scroll->inertia);
    EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.5f);
    EXPECT_FLOAT_EQ(scroll->scrollSensitivity, 30);
}

TEST(ScrollRectSceneData, WithoutContentLogsOnceAndStaysStill) {
    testing_support::TestWorld world({"Menu"});
    world.assets.write("scenes/Menu.json", R"({"objects": [
        { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Strip", "components": [ { "type": "ScrollRect" } ] } ] } ]})");
    world->open_scene(0);
    // The capture starts only after the scene is open, so the one expected message has to come
    // from the three frames, and it must not be repeated in each of them.
    testing_support::LogCapture log;
    world.frames(3);
    EXPECT_THAT(log.errors, ElementsAre("ui: ScrollRect on 'HUD/Strip': no content to move"));
}

} // namespace
