/*
 * Checks where RectTransform places an element on the screen, how a Canvas derives its scale from
 * the screen's size, and how the corner offsets of a rectangle are set. The first two are tables
 * of cases, each run in a world of its own. Results are in screen pixels with y growing upwards,
 * while sizes and positions in a Layout are canvas units, which equal pixels only when the scale
 * is 1.
 */
#include "test_world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>
#include <optional>

using namespace platform;
using namespace ui_testing;

namespace {

// One layout and the rectangle it should give. Without a parent the element sits directly on the
// canvas. The expected x and y are those of the bottom left corner.
struct RectCase {
    const char* name;
    Vector2 screen;
    float match;
    std::optional<Layout> parent;
    Layout element;
    ui::Rect expected;
};

// GoogleTest finds this function by its name and argument type and uses it to print a case's name
// in place of its raw bytes.
void PrintTo(const RectCase& c, std::ostream* out) {
    *out << c.name;
}

class RectTransformLayout : public testing::TestWithParam<RectCase> {};

TEST_P(RectTransformLayout, PlacesTheElementInScreenPixels) {
    const RectCase& c = GetParam();
    testing_support::TestWorld world;
    world->screen() = {static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)};
    Canvas& canvas = make_canvas(*world, "Canvas");
    // The scale is set after the canvas exists but before rect() is read, so the rectangle has to
    // reflect the current value.
    canvas.matchWidthOrHeight = c.match;
    Object* parent = &canvas.object();
    if (c.parent) {
        parent = &make_element(*parent, "Parent", *c.parent);
    }
    const ui::Rect rect =
        make_element(*parent, "Element", c.element).get_component<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(rect.x, c.expected.x);
    EXPECT_FLOAT_EQ(rect.y, c.expected.y);
    EXPECT_FLOAT_EQ(rect.width, c.expected.width);
    EXPECT_FLOAT_EQ(rect.height, c.expected.height);
}

// On a screen of this size both ratios are 1, so the cases that use it can be worked out without
// any scaling.
const Vector2 kReference{1920, 1080};
const Layout kStretched{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}};

// For a point anchor the pivot sits at the anchor plus the offset: a centred 100 by 50 element
// starts at 960 - 50 = 910 and 540 - 25 = 515. With stretched anchors sizeDelta is added to the
// anchored span, so -20 makes a width of 1900. On the half-size screen the centre is 480 + 100 / 2
// = 530 and the left edge 530 - 25 = 505. Under a parent scaled by 2, the parent's centre is
// (1060, 640), the offset of 5 counts as 10, and the 20 pixel wide child starts at 1070 - 10 =
// 1060.
INSTANTIATE_TEST_SUITE_P(
    , RectTransformLayout,
    testing::Values(
        RectCase{"PointAnchorCentred",
                 kReference,
                 0.5f,
                 {},
                 {.sizeDelta = {100, 50}},
                 {910, 515, 100, 50}},
        RectCase{"StretchedWithMargins",
                 kReference,
                 0.5f,
                 {},
                 {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-20, -40}},
                 {10, 20, 1900, 1040}},
        RectCase{"PivotBottomLeftOffsetFromCorner",
                 kReference,
                 0.5f,
                 {},
                 at(30, 40, 100, 60),
                 {30, 40, 100, 60}},
        RectCase{"PivotTopRightInsideTopRightCorner",
                 kReference,
                 0.5f,
                 {},
                 {.anchorMin = {1, 1},
                  .anchorMax = {1, 1},
                  .pivot = {1, 1},
                  .sizeDelta = {200, 100},
                  .anchoredPosition = {-10, -10}},
                 {1710, 970, 200, 100}},
        RectCase{
            "StretchedAlongOneAxisOnly",
            kReference,
            0.5f,
            {},
            {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .pivot = {0.5f, 1}, .sizeDelta = {0, 80}},
            {0, 1000, 1920, 80}},
        RectCase{"HalfSizeScreenHalvesUnits",
                 {960, 540},
                 0.5f,
                 {},
                 {.sizeDelta = {100, 50}, .anchoredPosition = {100, 0}},
                 {505, 257.5f, 50, 25}},
        RectCase{"WiderScreenMatchedOnHeight",
                 {3840, 1080},
                 1,
                 {},
                 {.sizeDelta = {100, 100}},
                 {1870, 490, 100, 100}},
        RectCase{"WiderScreenMatchedOnWidth",
                 {3840, 1080},
                 0,
                 {},
                 {.sizeDelta = {100, 100}},
                 {1820, 440, 200, 200}},
        RectCase{"StretchedKeepsFullScreenWhateverTheScale",
                 {1000, 300},
                 0.5f,
                 {},
                 kStretched,
                 {0, 0, 1000, 300}},
        RectCase{"NestedInParentsRectangle",
                 kReference,
                 0.5f,
                 Layout{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-200, -200}},
                 {.anchorMin = {0, 0}, .anchorMax = {0.5f, 1}, .sizeDelta = {0, 0}},
                 {100, 100, 860, 880}},
        RectCase{"ParentScaleScalesChildSizeAndOffsets",
                 kReference,
                 0.5f,
                 Layout{.pivot = {0, 0}, .sizeDelta = {100, 100}, .scale = {2, 2, 1}},
                 {.sizeDelta = {10, 10}, .anchoredPosition = {5, 0}},
                 {1060, 630, 20, 20}},
        RectCase{"OwnScaleGrowsAroundThePivot",
                 kReference,
                 0.5f,
                 {},
                 {.pivot = {0, 0}, .sizeDelta = {100, 50}, .scale = {3, 2, 1}},
                 {960, 540, 300, 100}}),
    [](const testing::TestParamInfo<RectCase>& info) { return std::string(info.param.name); });

// A screen size and match value with the scale they should give. A match of 0 follows the width
// alone and 1 the height alone.
struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

class CanvasScaleFactor : public testing::TestWithParam<ScaleCase> {};

// A screen of 3840 by 540 has a width ratio of 2 and a height ratio of 0.5, whose base 2
// logarithms are 1 and -1. A match of 0.5 averages them to 0, a scale of 1, where a plain average
// of the ratios would give 1.25. A match of 0.25 gives 0.75 - 0.25 = 0.5, a scale of about 1.414.
TEST_P(CanvasScaleFactor, BlendsWidthAndHeightRatiosInLogSpace) {
    testing_support::TestWorld world;
    world->screen() = {static_cast<int>(GetParam().screen.x),
                       static_cast<int>(GetParam().screen.y)};
    Canvas& canvas = make_canvas(*world, "Canvas");
    canvas.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(canvas.scaleFactor(), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    , CanvasScaleFactor,
    testing::Values(ScaleCase{{1920, 1080}, 0.5f, 1}, ScaleCase{{960, 540}, 0.3f, 0.5f},
                    ScaleCase{{3840, 540}, 0.5f, 1}, ScaleCase{{3840, 540}, 0, 2},
                    ScaleCase{{3840, 540}, 1, 0.5f}, ScaleCase{{3840, 540}, 0.25f, 1.414213f}));

// The pivot is deliberately off centre and different on each axis, so a setter that changed only
// the size or only the position would shift the opposite corner.
TEST(RectTransformOffsets, MovingOneCornerKeepsTheOther) {
    testing_support::TestWorld world;
    world->screen() = {1920, 1080};
    Canvas& canvas = make_canvas(*world, "Canvas");
    auto& rect = *make_element(canvas.object(), "Panel",
                               {.anchorMin = {0.25f, 0.25f},
                                .anchorMax = {0.75f, 0.75f},
                                .pivot = {0.2f, 0.7f},
                                .sizeDelta = {0, 0}})
                      .get_component<RectTransform>();

    rect.set_offset_min({10, 20});
    rect.set_offset_max({-30, -40});

    EXPECT_EQ(rect.offset_min(), Vector2(10, 20));
    EXPECT_EQ(rect.offset_max(), Vector2(-30, -40));
    // The anchors span 480 to 1440 across and 270 to 810 up. The offsets move the lower left
    // corner to (490, 290) and the upper right one to (1410, 770), which leaves 920 by 480.
    EXPECT_EQ(rect.rect(), (ui::Rect{490, 290, 920, 480}));
}

} // namespace
