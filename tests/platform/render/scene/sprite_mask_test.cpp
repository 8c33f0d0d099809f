/*
 * Draws small scenes of masks and oversized pictures off screen and compares single pixels with
 * exact colours, to pin down which mask cuts which sprite. Each test builds its objects in the
 * fixture's world through the helpers, then draw() renders that world and returns the image to
 * probe. Because a picture is larger than the view, whatever edge appears in the image comes from
 * a mask. Objects stay in the world between draws, so a later draw in the same test shows the
 * earlier objects too.
 */
#include "platform/render/render_test_support.h"
#include "platform/render/scene/camera.h"
#include "platform/render/scene/sprite_mask.h"
#include "platform/render/scene/sprite_renderer.h"
#include "test_world.h"

#include <gtest/gtest.h>

using namespace platform;
using render::testing::pixel_at;
using render::testing::Rgba;
using testing_support::TestWorld;

namespace {

// Scene colours run from 0 to 1 and image pixels from 0 to 255. With only full or empty channels
// the two match exactly, so the tests need no tolerance.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Rgba kRedPx{255, 0, 0, 255};
constexpr Rgba kGreenPx{0, 255, 0, 255};
constexpr Rgba kBluePx{0, 0, 255, 255};
constexpr Rgba kBlackPx{0, 0, 0, 255};

// A world drawn into the 64 x 64 headless display by a camera 10 units in front of the origin,
// about 5.5 pixels a unit: the screen's centre (32, 32) is the world's origin, x = ±3 lands
// near pixel columns 15 and 49.
class SpriteMaskTest : public render::testing::RendererTest {
protected:
    SpriteMaskTest() {
        world->screen() = {kSize, kSize};
        camera = &add_camera({0, 0, -10}, 0);
    }
    Camera& add_camera(Vector3 position, int depth) {
        Object& o = world->create_object("Camera");
        o.transform().set_position(position);
        auto* c = o.add_component<Camera>();
        // Matches the square screen. A 16:9 view would be letterboxed to 64 x 36 pixels here, and
        // the pixel positions the tests probe would no longer fit.
        c->aspect = 1;
        c->backgroundColor = {0, 0, 0, 1};
        c->depth = depth;
        return *c;
    }
    // A sorting group at (x, 0, 0).
    Object& group(int order, float x, Object* parent = nullptr) {
        Object& o = world->create_object("Group", parent);
        o.add_component<SortingGroup>()->sortingOrder = order;
        o.transform().set_position({x, 0, 0});
        return o;
    }
    // A circular mask of radius 32 / `pixels_per_unit` units (2 units: 11 pixels by default).
    SpriteMask& mask(Object* parent, float x = 0, float pixels_per_unit = 8) {
        Object& o = world->create_object("Mask", parent);
        // Relative to the parent, so a mask moves with its group: x = 0 in a group at -3 is
        // centred near column 15.
        o.transform().set_local_position({x, 0, 0});
        auto* m = o.add_component<SpriteMask>();
        m->sprite = "circle.svg";
        m->pixelsPerUnit = pixels_per_unit;
        return *m;
    }
    // A square of 16 units that covers the whole view.
    SpriteRenderer& picture(Object* parent, Color color, SpriteMaskInteraction interaction,
                            int order = 0) {
        auto* s = world->create_object("Picture", parent).add_component<SpriteRenderer>();
        s->sprite = "white_square.svg";
        s->pixelsPerUnit = 1;
        s->color = color;
        s->maskInteraction = interaction;
        s->sortingOrder = order;
        return *s;
    }
    render::Image draw() { return render::testing::draw_scene(*world, *renderer_); }
    TestWorld world;
    Camera* camera = nullptr;
};

// One interaction with the pixels expected within and beyond the mask's circle; the name becomes
// the test's suffix.
struct InteractionCase {
    const char* name;
    SpriteMaskInteraction interaction;
    Rgba inside;
    Rgba outside;
};

class MaskInteraction : public SpriteMaskTest,
                        public testing::WithParamInterface<InteractionCase> {};

TEST_P(MaskInteraction, ShowsThePictureWhereItsInteractionSays) {
    mask(nullptr);
    picture(nullptr, kRed, GetParam().interaction);
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 32, 32), GetParam().inside);
    // 6 pixels along each axis is about 8.5 from the centre, within the radius of 11. The last
    // probe below goes 10 along each axis, which is about 14 away and outside the circle, yet
    // still inside its bounding box.
    EXPECT_EQ(pixel_at(frame, 32 + 6, 32 + 6), GetParam().inside);
    EXPECT_EQ(pixel_at(frame, 32 + 18, 32), GetParam().outside);
    EXPECT_EQ(pixel_at(frame, 32 + 10, 32 + 10), GetParam().outside) << "the circle, not its box";
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, MaskInteraction,
    testing::Values(InteractionCase{"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask,
                                    kRedPx, kBlackPx},
                    InteractionCase{"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask,
                                    kBlackPx, kRedPx},
                    InteractionCase{"None", SpriteMaskInteraction::None, kRedPx, kRedPx}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpriteMaskTest, WithoutMasksInsideShowsNothingAndOutsideShowsAll) {
    picture(nullptr, kRed, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(pixel_at(draw(), 32, 32), kBlackPx);
    // The red picture is still in the world but shows nothing without a mask, so the green one
    // appears over black.
    picture(nullptr, kGreen, SpriteMaskInteraction::VisibleOutsideMask, 1);
    EXPECT_EQ(pixel_at(draw(), 32, 32), kGreenPx);
}

TEST_F(SpriteMaskTest, MasksOfTwoGroupsKeepToTheirOwnSprites) {
    // Both orders: whichever group draws last, its picture must not show in the other's circle.
    for (const bool left_first : {true, false}) {
        SCOPED_TRACE(left_first ? "left group first" : "right group first");
        TestWorld fresh;
        // draw() reads the fixture's world, so the new one has to take its place. The constructor
        // prepared only the first world, hence the screen size and camera are set again for this
        // one.
        std::swap(world, fresh);
        world->screen() = {kSize, kSize};
        add_camera({0, 0, -10}, 0);
        Object& left = group(left_first ? 0 : 1, -3);
        mask(&left, 0, 16);
        // 16 units wide and centred at -3, this picture reaches x = 5 and so lies over the other
        // group's circle at 3. Only the separation of the masks keeps red out of it.
        picture(&left, kRed, SpriteMaskInteraction::VisibleInsideMask);
        Object& right = group(left_first ? 1 : 0, 3);
        mask(&right, 0, 16);
        picture(&right, kGreen, SpriteMaskInteraction::VisibleInsideMask);
        const render::Image frame = draw();
        EXPECT_EQ(pixel_at(frame, 15, 32), kRedPx);
        EXPECT_EQ(pixel_at(frame, 49, 32), kGreenPx);
        EXPECT_EQ(pixel_at(frame, 32, 32), kBlackPx);
    }
}

TEST_F(SpriteMaskTest, AGroupsOwnMaskReplacesTheOneAroundIt) {
    Object& pizza = group(0, 0);
    mask(&pizza);
    Object& topping = group(0, 0, &pizza);
    // This group has no mask, so the pizza's circle around the centre cuts its picture.
    picture(&topping, kGreen, SpriteMaskInteraction::VisibleInsideMask);
    Object& half = group(1, 0, &pizza);
    mask(&half, 1.5f, 32); // half a unit across, about pixel column 40
    // Drawn after the green picture because its group has order 1. Were it cut by the pizza's mask
    // as well as its own, or instead of it, red would cover the green at the centre.
    picture(&half, kRed, SpriteMaskInteraction::VisibleInsideMask);
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 32, 32), kGreenPx) << "the half shows only through its own mask";
    EXPECT_EQ(pixel_at(frame, 40, 32), kRedPx);
    EXPECT_EQ(pixel_at(frame, 50, 32), kBlackPx) << "a group without a mask is cut by the pizza's";
}

// The back key is excluded and the front key included: with 0 and 5, order 0 is left out while 5
// is still cut.
TEST_F(SpriteMaskTest, ACustomRangeCutsOnlyTheSortKeysAfterBackUpToFront) {
    SpriteMask& m = mask(nullptr);
    m.isCustomRangeActive = true;
    m.backSortingOrder = 0;
    m.frontSortingOrder = 5;
    SpriteRenderer& s = picture(nullptr, kRed, SpriteMaskInteraction::VisibleInsideMask);
    // A sprite the range leaves out has no mask over it, so showing inside it shows nothing.
    for (const auto& [order, shown] :
         {std::pair{-1, false}, {0, false}, {3, true}, {5, true}, {6, false}}) {
        s.sortingOrder = order;
        const render::Image frame = draw();
        EXPECT_EQ(pixel_at(frame, 32, 32), shown ? kRedPx : kBlackPx) << "order " << order;
        EXPECT_EQ(pixel_at(frame, 50, 32), kBlackPx) << "order " << order;
    }
    // Layers compare before orders, so the front key is now order 5 in a later layer than the
    // sprite's, and order 100 falls below it.
    m.frontSortingLayerName = "Toppings";
    s.sortingOrder = 100;
    EXPECT_EQ(pixel_at(draw(), 32, 32), kRedPx) << "a later layer reaches past every order";
}

TEST_F(SpriteMaskTest, EachCameraMarksItsOwnView) {
    mask(nullptr);
    picture(nullptr, kRed, SpriteMaskInteraction::VisibleInsideMask);
    // Depth 1 draws this camera second, over the first one's image. Its centre looks at x = 3,
    // where the picture still covers the view, so a mark left at column 32 by the first camera
    // would let red through there.
    add_camera({3, 0, -10}, 1); // sees the circle near column 15
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 15, 32), kRedPx);
    EXPECT_EQ(pixel_at(frame, 32, 32), kBlackPx) << "the first camera's marks are gone";
}

// Orders 0 to 255 make 256 groups with a mask each, one more than the non-zero values a byte can
// hold. The first and last groups are the visible ones and differ in colour, so if they shared a
// mark, one would show in the other's circle.
TEST_F(SpriteMaskTest, HundredsOfGroupsInOneFrameEachCutOnlyTheirOwnSprites) {
    Object& first = group(0, -3);
    mask(&first, 0, 16);
    picture(&first, kBlue, SpriteMaskInteraction::VisibleInsideMask);
    // 254 more groups off screen, each with a mask set of its own.
    for (int i = 1; i < 255; ++i) {
        Object& hidden = group(i, 100);
        mask(&hidden, 0, 16);
        picture(&hidden, kGreen, SpriteMaskInteraction::VisibleInsideMask);
    }
    Object& last = group(255, 3);
    mask(&last, 0, 16);
    picture(&last, kRed, SpriteMaskInteraction::VisibleInsideMask);
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 15, 32), kBluePx);
    EXPECT_EQ(pixel_at(frame, 49, 32), kRedPx);
    EXPECT_EQ(pixel_at(frame, 32, 32), kBlackPx);
}

} // namespace
