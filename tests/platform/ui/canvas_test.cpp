/*
 * Checks that screen_to_canvas and canvas_to_screen undo each other on a 960 by 540 screen, where
 * one pixel is two canvas units, so (480, 270) becomes (960, 540).
 */
#include "test_world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;

namespace {

TEST(CanvasUnits, ScreenPixelsAndCanvasUnitsConvertBothWays) {
    testing_support::TestWorld world;
    world->screen() = {960, 540};
    const Canvas& canvas = make_canvas(*world, "Canvas");
    EXPECT_EQ(ui::screen_to_canvas(canvas, {480, 270}), Vector2(960, 540));
    EXPECT_EQ(ui::canvas_to_screen(canvas, {960, 540}), Vector2(480, 270));
    EXPECT_EQ(ui::canvas_to_screen(canvas, ui::screen_to_canvas(canvas, {13, 7})), Vector2(13, 7));
}

} // namespace
