/*
 * Checks three helpers that sit beside a scroll view: a button that scrolls down to a mark, a list
 * that remembers its position, and a one-time push. The fixture writes a scene around the helper's
 * JSON, opens it and steps one frame; the tests then step on and read the list's normalized
 * position, which runs from 1 at the top down towards 0. The remembered position is static, so it
 * outlives the scene and the test that set it.
 */
#include "game_flow/AutoScroll.h"
#include "game_flow/ScrollButton.h"
#include "game_flow/ScrollDropDown.h"
#include "platform/input/input.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A vertical list four times taller than its view, opened at the top, with the helpers named in
// `helpers` beside its scroll view.
std::string list_scene(const std::string& helpers) {
    // The content is 1600 tall in a view of 400. Shifted by -600 its top lies at -600 + 800 = 200,
    // level with the top of the view, which is position 1. The helpers are pasted in behind the
    // ScrollRect, so their text must begin with a comma.
    return R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}],
        "children": [
            {"id": "list", "name": "List", "components": [
                {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image"},
                {"type": "ScrollRect", "content": {"ref": "content"}, "horizontal": false,
                 "movementType": "Clamped", "decelerationRate": 0.5})" +
           helpers + R"(],
             "children": [{"id": "content", "name": "Content", "components": [
                 {"type": "RectTransform", "sizeDelta": [400, 1600], "anchoredPosition": [0, -600]}]}]},
            {"id": "rows", "name": "Rows"}]}]})";
}

class ScrollHelpersTest : public testing::Test {
protected:
    void open(const std::string& helpers) {
        world.assets.write("scenes/List.json", list_scene(helpers));
        world->open_scene(0);
        world.frames(1);
    }
    ScrollRect& list() { return *world->find_object("List")->get_component<ScrollRect>(); }
    TestWorld world{{"List"}, 0.05};
};

TEST_F(ScrollHelpersTest, TheScrollButtonScrollsDownStepByStepAndStopsAtItsMark) {
    open(
        R"(, {"type": "ScrollButton", "ContentToScroll": {"ref": "rows"}, "ScrollComp": {"ref": "list"},
               "ScrollMax": 0.1, "ScrollSpeed": 0.02})");
    auto& button = *world->find_object("List")->get_component<ScrollButton>();
    ASSERT_NEAR(list().vertical_normalized_position(), 1, 1e-4);
    button.Scroll();
    world.frames(2);
    // Two frames at speed 0.02 give 1 - 0.04 = 0.96: the step is taken per frame and not scaled by
    // time.
    EXPECT_NEAR(list().vertical_normalized_position(), 0.96f, 1e-3);
    world.frames(10);
    EXPECT_FALSE(button.Scrolling);
    // The mark is 1 - 0.1 = 0.9. The tolerance is less than a step, so running on to 0.88 would
    // fail.
    EXPECT_NEAR(list().vertical_normalized_position(), 0.9f, 0.011f);
    button.Scroll();
    world.frames(1);
    EXPECT_FALSE(button.Scrolling) << "already past its mark, it stops at the first frame";
}

TEST_F(ScrollHelpersTest, TheScrollButtonNeedsContentAndStopsAtATouch) {
    open(R"(, {"type": "ScrollButton", "ScrollComp": {"ref": "list"}})");
    auto& button = *world->find_object("List")->get_component<ScrollButton>();
    button.Scroll();
    EXPECT_FALSE(button.Scrolling) << "nothing to scroll";
    button.ContentToScroll = world->find_object("Rows");
    button.Scroll();
    // The touch arrives before the first frame after Scroll, so the button has to stop without
    // having moved the list.
    world->system<Input>().inject_pointer_move(Vector2(5, 5));
    world->system<Input>().inject_pointer_down();
    world.frames(1);
    EXPECT_FALSE(button.Scrolling);
    EXPECT_NEAR(list().vertical_normalized_position(), 1, 1e-4);
}

TEST_F(ScrollHelpersTest, ADropDownListReopensWhereItWasLeftWithinTheRun) {
    ScrollDropDown::ScrollValue = 1;
    open(R"(, {"type": "ScrollDropDown"})");
    list().set_vertical_normalized_position(0.25f);
    world.frames(1);
    EXPECT_NEAR(ScrollDropDown::ScrollValue, 0.25f, 1e-4);
    // Built afresh, the list would start at the top again, so 0.25 can come from nowhere but the
    // static value.
    world->open_scene(0);
    world.frames(2);
    EXPECT_NEAR(list().vertical_normalized_position(), 0.25f, 1e-4);
    // Left at 0.25, the value would carry over to later tests in the same process.
    ScrollDropDown::ScrollValue = 1;
}

TEST_F(ScrollHelpersTest, AutoScrollPushesOnceASecondAfterStart) {
    open(R"(, {"type": "AutoScroll"})");
    // With the frame in open this is 0.95 s, still before the push; three more frames pass the
    // full second.
    world.frames(18);
    EXPECT_EQ(list().velocity().y, 0);
    world.frames(3);
    const float pushed = list().velocity().y;
    EXPECT_GT(pushed, 0) << "the content is pushed up";
    EXPECT_LT(list().vertical_normalized_position(), 1) << "so the list moves on from its top";
    // Ten more seconds: a push repeated every second would keep the velocity from dying away.
    world.frames(200);
    EXPECT_LT(list().velocity().y, pushed * 0.01f) << "once only";
}

} // namespace
