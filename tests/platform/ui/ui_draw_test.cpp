/*
 * Renders small UI trees off screen and checks the pixels that come back. Each test builds
 * elements under the fixture's canvas, calls `draw()`, then samples single pixels or measures the
 * lit area with `lit_box`. Positions go through `image()` in screen pixels or through `at()` in
 * canvas units, which are half a pixel here. The display and renderer are static and outlive the
 * single test, while the world and canvas are built anew for each one. The label tests reuse that
 * fixture with the text alignment as their parameter.
 */
#include "platform/render/render_test_support.h"
#include "test_world.h"
#include "ui_test_support.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace ui_testing;
using render::testing::pixel_at;
using render::testing::Rgba;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// Lit pixels' bounding box of a frame, in pixels from the bottom-left.
struct Box {
    // The bounds start inverted, beyond the opposite edges, so the first lit pixel replaces all
    // four through min and max.
    int left = kWidth, bottom = kHeight, right = -1, top = -1;
    bool empty() const { return right < 0; }
};

// Both corners are inclusive: a 100 pixel wide shape starting at x = 40 gives left 40 and right
// 139. Anything not exactly opaque black counts as lit, including faint antialiased edges.
Box lit_box(const render::Image& frame) {
    Box box;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (pixel_at(frame, x, y) != kBlack) {
                box = {std::min(box.left, x), std::min(box.bottom, y), std::max(box.right, x),
                       std::max(box.top, y)};
            }
        }
    }
    return box;
}

// A headless 320 x 180 display and renderer shared by the suite; a world whose canvas has a
// reference resolution of 640 x 360, so one canvas unit is half a pixel.
class UiDrawing : public testing::Test {
protected:
    static void SetUpTestSuite() {
        render::testing::open_shared_renderer(kWidth, kHeight,
                                              PIZZERIA_SOURCE_DIR "/tests/platform/ui/fixtures",
                                              display_, renderer_);
    }
    static void TearDownTestSuite() { render::testing::close_shared_renderer(display_, renderer_); }

    // The screen size must equal the size passed to the renderer in `draw()`. 320 / 640 and 180 /
    // 360 both give a scale of 0.5, so width and height agree on it.
    UiDrawing() {
        world->screen() = {kWidth, kHeight};
        canvas.referenceResolution = {640, 360};
    }
    // An Image of `color` at a rectangle given in screen pixels.
    Image& image(Object& parent, int x, int y, int width, int height, Color color) {
        // Doubling turns pixels into canvas units. The position counts from the parent's
        // bottom-left corner, so for a nested image it is relative to the parent and not to the
        // screen.
        Object& o =
            make_element(parent, "Image", at(x * 2.0f, y * 2.0f, width * 2.0f, height * 2.0f));
        auto* image = o.add_component<Image>();
        image->color = color;
        return *image;
    }
    // Draws the UI directly, without stepping the world, and reads the pixels back once the frame
    // has ended. The clear to opaque black is what `lit_box` relies on to tell drawn from undrawn.
    render::Image draw() {
        renderer_->begin_frame({0, 0, 0, 1});
        world->system<ui::UiSystem>().draw(*renderer_, kWidth, kHeight);
        renderer_->end_frame();
        return renderer_->read_pixels();
    }

    static inline render::Display* display_ = nullptr;
    static inline render::Renderer* renderer_ = nullptr;
    testing_support::TestWorld world;
    // Declared after `world` because its initialiser needs the world to exist.
    Canvas& canvas = make_canvas(*world, "Canvas");
};

TEST_F(UiDrawing, ImageFillsItsRectWithItsColour) {
    image(canvas.object(), 40, 20, 100, 50, {1, 0, 0, 1});
    const Box box = lit_box(draw());
    EXPECT_EQ(box.left, 40);
    EXPECT_EQ(box.bottom, 20);
    // Inclusive edges: 40 + 100 - 1 = 139, and for the top 20 + 50 - 1 = 69.
    EXPECT_EQ(box.right, 139);
    EXPECT_EQ(box.top, 69);
    EXPECT_EQ(pixel_at(draw(), 90, 45), kRed);
}

// Each sample lies where two images overlap, except the first. x = 60 is inside both the red
// parent (0 to 199) and its blue child (50 to 99); x = 160 is inside the parent and the green
// sibling (150 to 249).
TEST_F(UiDrawing, LaterSiblingsAndChildrenDrawOverEarlierOnes) {
    Image& parent = image(canvas.object(), 0, 0, 200, 100, {1, 0, 0, 1});
    image(parent.object(), 50, 0, 50, 50, {0, 0, 1, 1});
    image(canvas.object(), 150, 0, 100, 100, {0, 1, 0, 1});
    const render::Image frame = draw();
    EXPECT_EQ(pixel_at(frame, 10, 10), kRed);
    EXPECT_EQ(pixel_at(frame, 60, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(pixel_at(frame, 160, 10), kGreen);
}

TEST_F(UiDrawing, FillAmountCutsTheSpriteFromTheLeft) {
    Image& bar = image(canvas.object(), 0, 0, 200, 100, {1, 1, 1, 1});
    bar.sprite = "halves.svg";
    bar.fillAmount = 0.5f;
    const render::Image frame = draw();
    // The drawn part covers x = 0 to 99. If the whole sprite were squeezed into it, x = 80 would
    // fall in the sprite's right half, so red here shows that the sprite is cut and not scaled.
    EXPECT_EQ(pixel_at(frame, 80, 50), kRed) << "the drawn half shows the sprite's left half only";
    EXPECT_EQ(pixel_at(frame, 150, 50), kBlack);
}

TEST_F(UiDrawing, PreserveAspectCentresTheSpriteInItsRect) {
    Image& wide = image(canvas.object(), 0, 0, 200, 160, {1, 1, 1, 1});
    wide.sprite = "halves.svg";
    wide.preserveAspect = true;
    const Box box = lit_box(draw());
    // The sprite is twice as wide as it is high, so the width of 200 limits it to a height of 100.
    // The spare 60 pixels split into 30 below and 30 above: 30 to 129.
    EXPECT_EQ(box.bottom, 30);
    EXPECT_EQ(box.top, 129);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 199);
}

TEST_F(UiDrawing, CanvasGroupAlphaAndHeldButtonDarkenTheImage) {
    Image& faded = image(canvas.object(), 0, 0, 100, 100, {1, 1, 1, 1});
    faded.object().add_component<CanvasGroup>()->alpha = 0.5f;
    Image& held = image(canvas.object(), 200, 0, 100, 100, {1, 1, 1, 1});
    held.object().add_component<Button>();
    // Pressed and held but not released, so the button is still down when the frame is drawn.
    world->system<ui::UiSystem>().process_pointer({250, 50}, true, true, false);
    const render::Image frame = draw();
    // White at alpha 0.5 over black is 127.5, which rounds to 128.
    EXPECT_EQ(pixel_at(frame, 50, 50), (Rgba{128, 128, 128, 255}));
    EXPECT_LT(pixel_at(frame, 250, 50).r, 200);
}

TEST_F(UiDrawing, LocalRotationTurnsTheDrawingAboutThePivot) {
    // 200 x 40 units are 100 x 20 pixels, centred at (160, 90) by the default anchors and pivot.
    // The quarter turn swaps the sides, giving x 150 to 169 and y 40 to 139.
    Object& bar = make_element(canvas.object(), "Bar", {.sizeDelta = {200, 40}});
    bar.add_component<Image>();
    bar.transform().set_local_euler_angles({0, 0, 90});
    const Box box = lit_box(draw());
    EXPECT_NEAR(box.left, 150, 1);
    EXPECT_NEAR(box.right, 169, 1);
    EXPECT_NEAR(box.bottom, 40, 1);
    EXPECT_NEAR(box.top, 139, 1);
}

TEST_F(UiDrawing, HigherSortingOrderCanvasDrawsOnTop) {
    canvas.sortingOrder = 3;
    image(canvas.object(), 0, 0, 100, 100, {1, 0, 0, 1});
    // Created second but with order 1 against 3, so drawing in creation order would leave green on
    // top and fail the test.
    Canvas& below = make_canvas(*world, "Below", 1);
    below.referenceResolution = {640, 360};
    image(below.object(), 0, 0, 100, 100, {0, 1, 0, 1});
    EXPECT_EQ(pixel_at(draw(), 50, 50), kRed);
}

struct LabelCase {
    TextAlignment alignment;
    const char* name;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `LabelCase`. Failures then show the case name instead of raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out) {
    *out << c.name;
}

class UiDrawingLabel : public UiDrawing, public testing::WithParamInterface<LabelCase> {};

TEST_P(UiDrawingLabel, LabelIsCentredVerticallyAndAlignedInItsRect) {
    Object& o = make_element(canvas.object(), "Label", at(40, 40, 480, 200));
    auto* label = o.add_component<Text>();
    label->text = "Pizza";
    label->fontSize = 40;
    label->color = {1, 1, 1, 1};
    label->alignment = GetParam().alignment;

    const Box box = lit_box(draw());
    // Stops here when nothing was drawn, because an empty box (bottom 180, top -1) would pass the
    // two range checks below.
    ASSERT_FALSE(box.empty()) << "the label draws pixels";
    // The rect is (20, 20)-(260, 120) in pixels; its centre line is y = 70.
    EXPECT_GE(box.bottom, 20);
    EXPECT_LE(box.top, 120);
    // The tolerance leaves room for the lit glyph shapes not being symmetrical about the line's
    // centre.
    EXPECT_NEAR((box.bottom + box.top) / 2.0, 70, 6);
    EXPECT_LT(box.top - box.bottom, 30) << "20 px text (40 canvas units at half scale)";
    // Left and right must come within about 6 pixels of the rect's edge at 20 or 260; centred text
    // is measured against (20 + 260) / 2 = 140.
    switch (GetParam().alignment) {
    case TextAlignment::Left:
        EXPECT_LT(box.left, 26);
        break;
    case TextAlignment::Center:
        EXPECT_NEAR((box.left + box.right) / 2.0, 140, 4);
        break;
    case TextAlignment::Right:
        EXPECT_GT(box.right, 254);
        EXPECT_LE(box.right, 260);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(, UiDrawingLabel,
                         testing::Values(LabelCase{TextAlignment::Left, "Left"},
                                         LabelCase{TextAlignment::Center, "Center"},
                                         LabelCase{TextAlignment::Right, "Right"}),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
