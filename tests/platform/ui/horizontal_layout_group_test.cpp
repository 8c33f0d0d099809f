/*
 * Checks that HorizontalLayoutGroup places a row's active children side by side and sets the row's
 * width to fit them. The children differ in size, pivot and scale, and layout() is called directly
 * instead of waiting for a frame.
 */
#include "test_world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;

namespace {

TEST(HorizontalLayoutGroup, LinesUpActiveChildrenByTheirSizeAndWidensTheRow) {
    testing_support::TestWorld world;
    Canvas& canvas = make_canvas(*world, "Canvas");
    Object& row = make_element(canvas.object(), "Row", {.pivot = {0, 0.5f}, .sizeDelta = {0, 200}});
    Object& a = make_element(row, "A", {.sizeDelta = {100, 50}});
    Object& hidden = make_element(row, "Hidden", {.sizeDelta = {500, 50}});
    Object& b =
        make_element(row, "B", {.pivot = {0, 1}, .sizeDelta = {60, 80}, .scale = {2, 2, 1}});
    make_element(row, "C", {.sizeDelta = {40, 40}});
    // An inactive child takes up neither width nor spacing. Counting it would add 510 to the row.
    hidden.set_active(false);
    auto* group = row.add_component<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->layout();

    const auto& rows = *row.get_component<RectTransform>();
    EXPECT_EQ(rows.sizeDelta, Vector2(100 + 10 + 60 + 10 + 40, 200))
        << "the scale of B does not count";
    // Positions are those of the pivots, measured from the middle of the row's left edge. A covers
    // 0 to 100 and has its pivot at 50. B begins at 100 + 10 = 110, and its top lies 40, half its
    // height, above the middle. C begins at 110 + 60 + 10 = 180 and has its pivot at 200.
    const auto& ra = *a.get_component<RectTransform>();
    const auto& rb = *b.get_component<RectTransform>();
    EXPECT_EQ(ra.anchorMin, Vector2(0, 0.5f));
    EXPECT_EQ(ra.anchoredPosition, Vector2(50, 0));
    EXPECT_EQ(rb.anchoredPosition, Vector2(110, 40)) << "B's pivot sits at its top-left corner";
    EXPECT_FLOAT_EQ(ra.rect().center().y, row.get_component<RectTransform>()->rect().center().y)
        << "on the row's middle";
    EXPECT_EQ(row.transform().find("C")->object().get_component<RectTransform>()->anchoredPosition,
              Vector2(200, 0));
}

} // namespace
