/*
 * Checks the layout components that fit rectangles, colliders, sprites and cameras to a size or a
 * safe area. Most tests build a component in a small world, hand it a size through SafeResize and
 * read the result at once, without running a frame. The tests of CanvasSafeArea and RTAutoSafeArea
 * change the insets of the screen and run frames instead, since there the component has to notice
 * the change itself. Expected values follow from the 1000 x 500 canvas or from the size passed in.
 */
#include "layout/CanvasSafeArea.h"
#include "layout/EdgeCollider2DBorder.h"
#include "layout/QMAspectRatio.h"
#include "layout/RTAutoSafeArea.h"
#include "layout/RTSafeArea.h"
#include "layout/RTStretch.h"
#include "layout/RTStretchMinMax.h"
#include "layout/ScaleFollowRTV2.h"
#include "layout/StrechSpriteRenderer.h"
#include "layout_test_support.h"
#include "platform/physics/physics.h"
#include "platform/render/scene/sprite_renderer.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Stretching : testing::Test, layout_test::LayoutWorld {};

TEST_F(Stretching, RTStretchLeavesTheFractionsOfTheParentFree) {
    Object& parent = Element("Parent", {1000, 500});
    auto* stretch = Element("Panel", {10, 10}, &parent).add_component<Core::RTStretch>();
    stretch->TopNormal = stretch->BottomNormal = stretch->LeftNormal = stretch->RightNormal = 0.1f;
    // A tenth of 1000 is 100 and a tenth of 500 is 50. The far corner's offset is negative because
    // it is measured from the parent's far corner, and the panel ends short of it.
    stretch->SafeResize(1000, 500);
    const RectTransform& rt = *stretch->RT;
    EXPECT_EQ(rt.offset_min(), Vector2(100, 50));
    EXPECT_EQ(rt.offset_max(), Vector2(-100, -50));
}

TEST_F(Stretching, RTStretchMinMaxMovesWithTheScreenRatioAndStopsAtItsEnds) {
    struct Case {
        Vector2 screen;
        float left;
    } cases[] = {
        {{1330, 1000}, 0.1f}, {{1665, 1000}, 0.2f}, {{2000, 1000}, 0.3f}, {{2400, 1000}, 0.3f}};
    for (const Case& c : cases) {
        world->screen() = {static_cast<int>(c.screen.x), static_cast<int>(c.screen.y)};
        auto* s = Element("Panel", {10, 10}).add_component<Core::RTStretchMinMax>();
        // The first value is the screen ratio of that end and the fourth the left fraction; the
        // rest stay zero.
        s->_minRatioSize = {1.33f, 0, 0, 0.1f, 0};
        s->_maxRatioSize = {2.0f, 0, 0, 0.3f, 0};
        // The size is the same in every case, so differences in the result come from the screen's
        // ratio alone. The fraction is then taken of this width: 0.2 of 1000 gives an offset of
        // 200.
        s->SafeResize(1000, 500);
        EXPECT_NEAR(s->RT->offset_min().x, c.left * 1000, 0.5f) << c.screen.x;
    }
}

TEST_F(Stretching, ScaleFollowRTV2OnAnEmptyRectangleScalesToNothingRatherThanInfinity) {
    auto* s = Element("Empty", {0, 100}).add_component<Core::ScaleFollowRTV2>();
    // The width is 0, so 500 / 0 would be infinite; the scale has to become zero on all three
    // axes.
    s->SafeResize(500, 200);
    EXPECT_EQ(s->transform().local_scale(), Vector3(0, 0, 0));
    auto* fit = Element("Box", {100, 100}).add_component<Core::ScaleFollowRTV2>();
    // The width would allow 500 / 100 = 5 and the height 200 / 100 = 2; the smaller one wins, so
    // the box fits inside.
    fit->SafeResize(500, 200);
    EXPECT_EQ(fit->transform().local_scale(), Vector3(2, 2, 2));
}

TEST_F(Stretching, EdgeCollidersJoinNeighbouringSidesIntoOneLine) {
    using Core::ESIDE;
    // Sides is a bit mask, so the chosen sides are joined with OR into one int.
    const auto flags = [](std::initializer_list<ESIDE> sides) {
        int f = 0;
        for (ESIDE s : sides) {
            f |= static_cast<int>(s);
        }
        return f;
    };
    // For a size of 100 x 50 the corners lie at 50 and 25 either side of the centre. Three
    // neighbouring sides share two corners and need four points, two sides need three. The order
    // of the points counts too, as the lists are compared whole.
    struct Case {
        int sides;
        std::vector<Vector2> line;
    } cases[] = {
        {flags({ESIDE::LEFT, ESIDE::BOTTOM, ESIDE::RIGHT}),
         {{-50, 25}, {-50, -25}, {50, -25}, {50, 25}}},
        {flags({ESIDE::RIGHT, ESIDE::TOP}), {{50, -25}, {50, 25}, {-50, 25}}},
        {flags({ESIDE::LEFT, ESIDE::TOP}), {{50, 25}, {-50, 25}, {-50, -25}}},
    };
    for (const Case& c : cases) {
        Object& o = Element("Border", {10, 10});
        auto* border = o.add_component<Core::EdgeCollider2DBorder>();
        border->Sides = c.sides;
        border->SafeResize(100, 50);
        const auto edges = o.get_components<EdgeCollider2D>();
        // One collider has to carry all the sides; an assertion is used because the next line
        // reads the first element.
        ASSERT_EQ(edges.size(), 1u) << c.sides;
        EXPECT_EQ(edges[0]->points, c.line) << c.sides;
        border->SetEnableCollider(false);
        EXPECT_FALSE(edges[0]->enabled());
    }
}

// 1920 / 1080 is about 1.78, above the 1.7 of the entry, so its field of view of 40 is taken. 1200
// / 900 is about 1.33, and the camera stays at 60.
TEST_F(Stretching, TheAspectParametersApplyOnlyOnScreensWiderThanThem) {
    struct Case {
        Screen screen;
        float fov;
    } cases[] = {{{1920, 1080}, 40}, {{1200, 900}, 60}};
    for (const Case& c : cases) {
        world->screen() = c.screen;
        Object& o = world->create_object("Camera");
        auto* camera = o.add_component<Camera>();
        camera->aspect = 0;
        auto* aspect = o.add_component<QMAspectRatio>();
        aspect->thisCamera = camera;
        aspect->aspectParameters = {{"(16:9)", 1.7f, 40, 2, {}}};
        aspect->UpdateAspect();
        EXPECT_EQ(camera->fieldOfView, c.fov);
    }
}

struct SafeAreas : testing::Test, layout_test::LayoutWorld {
    // LayoutWorld is a base, so its constructor has already assigned the whole screen; the insets
    // have to be set after that or they would be overwritten.
    SafeAreas() { world->screen().insets = {40, 10, 20, 30}; }
};

// With neither side ignored the width is 1000 - 40 - 20 = 940, and with both it is the full 1000.
// The height is 500 - 10 - 30 = 460 in every case, as the flags concern the sides alone.
TEST_F(SafeAreas, RTSafeAreaCoversTheSafeAreaOrReachesTheIgnoredEdge) {
    struct Case {
        bool ignore_left, ignore_right;
        ui::Rect expected;
    } cases[] = {
        {false, false, {40, 10, 940, 460}},
        {true, false, {40, 10, 960, 460}},
        {false, true, {0, 10, 980, 460}},
        {true, true, {0, 10, 1000, 460}},
    };
    for (const Case& c : cases) {
        auto* safe = Element("Safe", {10, 10}).add_component<Common::RTSafeArea>();
        safe->IgnoreLeftSide = c.ignore_left;
        safe->IgnoreRightSide = c.ignore_right;
        safe->SafeResize(1000, 500);
        EXPECT_EQ(safe->RT->rect(), c.expected) << c.ignore_left << c.ignore_right;
    }
}

TEST_F(SafeAreas, CanvasSafeAreaAnchorsItsRectangleToTheSafeArea) {
    auto* canvas_safe = canvas->add_component<Common::CanvasSafeArea>();
    Object& inside = Element("Inside", {0, 0});
    canvas_safe->SafeAreaRect = &Rect(inside);
    // The element has a size of zero, so with these anchors its rectangle is exactly the area
    // between them, and reading the rectangle shows where the component put the anchors.
    Rect(inside).anchorMin = {0, 0};
    Rect(inside).anchorMax = {1, 1};
    world.frames(2);
    EXPECT_EQ(Rect(inside).rect(), (ui::Rect{40, 10, 940, 460}));
    world->screen().insets = {};
    world.frames(1);
    EXPECT_EQ(Rect(inside).rect(), (ui::Rect{0, 0, 1000, 500}));
    // The insets are back but there are no pixels to take a share of, so the anchors must keep
    // their values from the frame before.
    world->screen() = {0, 0, 96, {40, 10, 20, 30}};
    world.frames(1);
    EXPECT_EQ(Rect(inside).anchorMax, Vector2(1, 1)) << "a screen without pixels changes nothing";
}

// Counts the reports it hears.
class CountingListener : public Core::RTResizeInvoker::ABSMBListener {
public:
    int reports = 0;
    static void Reflect(TypeBuilder<CountingListener>& t) { t.base<ABSMBListener>(); }

protected:
    // The size is ignored: what counts is how often a report comes, so one sent again without a
    // change would show.
    void Resize(float, float) override { ++reports; }
};

TEST_F(SafeAreas, RTAutoSafeAreaReportsOnlyWhenTheSafeAreaChanges) {
    Object& safe = Element("Safe", {10, 10});
    // The listener is in place before the reporting component is added, so the first report
    // reaches it too.
    auto* counter = Element("Child", {10, 10}, &safe).add_component<CountingListener>();
    auto* auto_safe = safe.add_component<Common::RTAutoSafeArea>();
    world.frames(5);
    EXPECT_EQ(counter->reports, 1);
    EXPECT_EQ(auto_safe->RT->rect(), (ui::Rect{40, 10, 940, 460}));
    // A single changed inset must cause exactly one more report, and the four frames left over
    // none.
    world->screen().insets.top = 0;
    world.frames(5);
    EXPECT_EQ(counter->reports, 2);
}

} // namespace

// The unnamed namespace is closed for this line and opened again below. The class can still be
// named here, since its members are visible in the rest of the same source file.
REGISTER_COMPONENT(CountingListener);

namespace {

// The 2 x 1 sprite in a 4 x 4 area allows factors of 2 and 4: MIN takes 2, MAX takes 4, and STRECH
// uses both and leaves z at 1. At scale 2 the sprite is 2 high, so 2 units are spare, and UP or
// DOWN moves it by half of that, 1. Stretched, it fills the height and has nowhere to move.
TEST(StrechSpriteRendererTest, ScalesTheSpriteToTheReportedSizeAndAttachesIt) {
    using Core::EAttach;
    using Core::EScaleMode;
    struct Case {
        EScaleMode mode;
        EAttach attach;
        Vector3 scale;
        float y;
    } cases[] = {
        {EScaleMode::MIN, EAttach::MIDDLE, {2, 2, 2}, 0},
        {EScaleMode::MIN, EAttach::UP, {2, 2, 2}, 1},
        {EScaleMode::MIN, EAttach::DOWN, {2, 2, 2}, -1},
        {EScaleMode::MAX, EAttach::MIDDLE, {4, 4, 4}, 0},
        {EScaleMode::STRECH, EAttach::UP, {2, 4, 1}, 0},
    };
    for (const Case& c : cases) {
        // A new world for each case means no scale or position is left from the case before.
        layout_test::LayoutWorld w;
        // 200 x 100 pixels: 2 x 1 units at 100 pixels a unit.
        w.world.assets.write("sprites/s.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                              R"(width="200" height="100"></svg>)");
        Object& o = w.world->create_object("Sprite");
        o.add_component<SpriteRenderer>()->sprite = "sprites/s.svg";
        auto* stretch = o.add_component<Core::StrechSpriteRenderer>();
        stretch->ScaleMode = c.mode;
        stretch->Attach = c.attach;
        stretch->SafeResize(4, 4);
        EXPECT_EQ(o.transform().local_scale(), c.scale) << static_cast<int>(c.mode);
        EXPECT_FLOAT_EQ(o.transform().local_position().y, c.y) << static_cast<int>(c.attach);
    }
}

TEST(StrechSpriteRendererTest, WithoutASpriteNothingChanges) {
    layout_test::LayoutWorld w;
    Object& o = w.world->create_object("Sprite");
    // No file of this name is written, so there is no sprite size to divide by and the scale has
    // to stay at one.
    o.add_component<SpriteRenderer>()->sprite = "sprites/missing.svg";
    o.add_component<Core::StrechSpriteRenderer>()->SafeResize(4, 4);
    EXPECT_EQ(o.transform().local_scale(), Vector3(1, 1, 1));
}

} // namespace
