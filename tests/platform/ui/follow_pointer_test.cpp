/*
 * Moves an injected pointer, steps the world a frame and checks that FollowPointer has put its
 * element's pivot at the pointer. Pointer positions and rect() are in screen pixels while offset
 * is in canvas units, and the half-size screen makes a mix-up of the two visible. A last test
 * loads a scene whose FollowPointer has no RectTransform.
 */
#include "platform/input/input.h"
#include "test_world.h"
#include "ui_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;

namespace {

// On a half-size screen (half a pixel per canvas unit), an icon inside a panel that sits off
// the canvas's corner, so the icon's placement goes through the scale and its parent.
class FollowPointerTest : public testing::Test {
protected:
    FollowPointerTest() {
        world->screen() = {960, 540};
        Object& panel = make_element(canvas.object(), "Panel", at(200, 100, 600, 400));
        // The icon is anchored to the panel's top right corner, at (800, 500) canvas units or
        // (400, 250) pixels, so its anchoredPosition is never simply the pointer's position.
        Object& icon = make_element(
            panel, "Icon", {.anchorMin = {1, 1}, .anchorMax = {1, 1}, .sizeDelta = {80, 40}});
        rect = icon.get_component<RectTransform>();
        follow = icon.add_component<FollowPointer>();
    }
    void point_at(Vector2 pixels) {
        world->system<Input>().inject_pointer_move(pixels);
        // The component follows during a frame, so the injected position shows in the rectangle
        // only after a step.
        world->step();
    }

    testing_support::TestWorld world;
    Canvas& canvas = make_canvas(*world, "Canvas");
    RectTransform* rect;
    FollowPointer* follow;
};

TEST_F(FollowPointerTest, KeepsThePivotOnThePointerEveryFrame) {
    point_at({300, 200});
    EXPECT_EQ(rect->rect().center(), Vector2(300, 200));
    point_at({40, 500});
    EXPECT_EQ(rect->rect().center(), Vector2(40, 500));
}

TEST_F(FollowPointerTest, OffsetIsInCanvasUnits) {
    follow->offset = {0, 60};
    point_at({300, 200});
    // 60 canvas units are 30 pixels at this scale, which lifts the centre from 200 to 230.
    EXPECT_EQ(rect->rect().center(), Vector2(300, 230));
}

TEST_F(FollowPointerTest, StaysWhereItWasWhileDisabledAndJumpsToThePointerWhenEnabled) {
    point_at({300, 200});
    follow->set_enabled(false);
    point_at({500, 100});
    EXPECT_EQ(rect->rect().center(), Vector2(300, 200));
    follow->set_enabled(true);
    // No step comes between enabling and this check, so the jump has to happen on enabling and not
    // one frame later.
    EXPECT_EQ(rect->rect().center(), Vector2(500, 100));
}

TEST(FollowPointerData, WithoutARectTransformLogsOnce) {
    testing_support::TestWorld world({"Menu"});
    world.assets.write("scenes/Menu.json", R"({"objects": [
        { "name": "HUD", "components": [ { "type": "Canvas" } ], "children": [
            { "name": "Icon", "components": [ { "type": "FollowPointer" } ] } ] } ]})");
    // The capture starts before the scene opens, so errors from loading and from both frames are
    // counted together, and only one is allowed.
    testing_support::LogCapture log;
    world->open_scene(0);
    world.frames(2);
    EXPECT_THAT(log.errors,
                testing::ElementsAre(
                    "ui: FollowPointer on 'HUD/Icon': needs a RectTransform beside it to move"));
}

} // namespace
