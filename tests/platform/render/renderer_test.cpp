/*
 * Draws small scenes on a headless renderer and checks the pixels read back, the counters in
 * stats() and the lines logged. A test loads sprites, describes quads and hands them to a frame,
 * which runs begin_frame, set_view_projection, add_masks where needed, draw_quad, end_frame and
 * then read_pixels; the counters are read after end_frame and before the next frame. Tests of one
 * suite share a display and a renderer, so sprites and rasters made by an earlier test can still
 * be cached in a later one. Where a count must start fresh or an option differs, a test creates
 * its own renderer on the shared display.
 */
#include "platform/render/renderer.h"
#include "render_test_support.h"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace platform::render::testing {
namespace {

// Comparison with these is exact on all four channels, alpha included. kBlack equals the clear
// colour of begin_pixel_frame, so in such a frame it usually means that nothing was drawn at that
// pixel.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kMagenta{255, 0, 255, 255};

// Within a step or two of rounding on each channel.
bool close_to(const Rgba& a, const Rgba& b) {
    // Alpha counts as much as the colours: {0, 0, 128, 255} is close to {0, 0, 126, 255}, but not
    // to {0, 0, 125, 255} or {0, 0, 128, 252}.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2 &&
           std::abs(a.a - b.a) <= 2;
}

QuadDraw pixel_quad(SpriteId sprite, float x, float y, float width, float height) {
    // The pivot (0, 0) has to go with pixel_rect: it makes (x, y) the quad's bottom-left corner,
    // where the default pivot would centre the quad on that point. A default SpriteId draws a
    // plain white quad that takes its colour from the tint, and a negative width mirrors the
    // picture to the left of x.
    return {.sprite = sprite, .model = pixel_rect(x, y, width, height), .pivot = {0, 0}};
}

using SpriteDrawing = RendererTest;

TEST_F(SpriteDrawing, SvgKeepsItsIntrinsicSizeAndOrientation) {
    const SpriteId sprite = renderer_->load_sprite("quadrants.svg");
    EXPECT_EQ(renderer_->sprite_size_px(sprite), Vector2(40, 20));

    // The quad covers rows 16 to 47 and keeps the picture's 2:1 shape, so each quadrant becomes 32
    // x 16 pixels. The probes sit at the quadrant centres: (16, 40) is the middle of the top-left
    // one. (32, 8) lies below the quad.
    const Image frame = draw_frame({pixel_quad(sprite, 0, 16, 64, 32)});

    EXPECT_EQ(pixel_at(frame, 16, 40), kRed);
    EXPECT_EQ(pixel_at(frame, 48, 40), kGreen);
    EXPECT_EQ(pixel_at(frame, 16, 24), kBlue);
    EXPECT_EQ(pixel_at(frame, 48, 24), kWhite);
    EXPECT_EQ(pixel_at(frame, 32, 8), kBlack);
}

TEST_F(SpriteDrawing, PixelProjectionPutsTheOriginBottomLeft) {
    // The quad ends at x = 16 and y = 16, so the probes at 14 are inside and those at 18 outside.
    // With the origin at the top left, (2, 2) would be black.
    const Image frame = draw_frame({pixel_quad({}, 0, 0, 16, 16)});

    EXPECT_EQ(pixel_at(frame, 2, 2), kWhite);
    EXPECT_EQ(pixel_at(frame, 14, 14), kWhite);
    EXPECT_EQ(pixel_at(frame, 18, 2), kBlack);
    EXPECT_EQ(pixel_at(frame, 2, 18), kBlack);
}

TEST_F(SpriteDrawing, TintMultipliesAndBlendsOverWhatIsBelow) {
    const SpriteId white = renderer_->load_sprite("white_square.svg");
    QuadDraw tinted = pixel_quad(white, 0, 0, 32, 64);
    // Half of 255 is 127.5, which is stored as 128. In the opaque quad that is the tinted green
    // channel.
    tinted.tint = {1, 0.5f, 0, 1};
    QuadDraw half_transparent = pixel_quad(white, 32, 0, 32, 64);
    // Here the 128 comes from blending: blue at alpha 0.5 over black gives half of 255. The alpha
    // read back stays 255, because 0.5 plus half of the opaque background makes 1.
    half_transparent.tint = {0, 0, 1, 0.5f};

    const Image frame = draw_frame({tinted, half_transparent});

    EXPECT_EQ(pixel_at(frame, 16, 32), (Rgba{255, 128, 0, 255}));
    EXPECT_EQ(pixel_at(frame, 48, 32), (Rgba{0, 0, 128, 255}));
}

TEST_F(SpriteDrawing, LaterDrawsCoverEarlierOnesWhateverTheirTexture) {
    const SpriteId quadrants = renderer_->load_sprite("quadrants.svg");
    // The covers are nested, red over pixels 16 to 47 and green over 24 to 39, so (20, 20) is
    // under red alone and (32, 32) under both. They use no sprite while the quad below uses a
    // texture, so grouping draws by texture out of order would show here.
    QuadDraw red_cover = pixel_quad({}, 16, 16, 32, 32);
    red_cover.tint = {1, 0, 0, 1};
    QuadDraw green_top = pixel_quad({}, 24, 24, 16, 16);
    green_top.tint = {0, 1, 0, 1};

    const Image frame = draw_frame({pixel_quad(quadrants, 0, 0, 64, 64), red_cover, green_top});

    EXPECT_EQ(pixel_at(frame, 4, 60), kRed);   // the sprite's own red corner
    EXPECT_EQ(pixel_at(frame, 60, 4), kWhite); // the sprite's white corner, uncovered
    EXPECT_EQ(pixel_at(frame, 20, 20), kRed);
    EXPECT_EQ(pixel_at(frame, 32, 32), kGreen);
}

TEST_F(SpriteDrawing, UvRectSelectsPartOfTheSprite) {
    const SpriteId quadrants = renderer_->load_sprite("quadrants.svg");
    QuadDraw top_right = pixel_quad(quadrants, 0, 0, 64, 64);
    // The rectangle is x, y, width and height as fractions of the picture, counted from its bottom
    // left. This one starts at the middle and spans half of each side, which is the green
    // top-right quadrant.
    top_right.uv = {0.5f, 0.5f, 0.5f, 0.5f};

    const Image frame = draw_frame({top_right});

    EXPECT_EQ(pixel_at(frame, 32, 32), kGreen);
}

TEST_F(SpriteDrawing, APictureCrossingTheScreensEdgesShowsThePartOfItThatIsOnScreen) {
    // Each quadrant of the 128 x 64 picture is 64 x 32 pixels; what lies past an edge is cut
    // off before it is drawn, and the rest must show the same part of the picture.
    const SpriteId quadrants = renderer_->load_sprite("quadrants.svg");
    struct Case {
        const char* name;
        QuadDraw quad;
        Rgba low, high; // at (32, 16) and (32, 48)
    };
    // Each expected pair follows from where the quad's middle lands. In the first case the quad
    // runs from x = -64 to 64, so the screen shows the picture's right half: white below, green
    // above. In the mirrored case it runs from x = 64 back to -64, so screen column 32 is a
    // quarter of the way into the picture, in its left half: blue below, red above.
    const Case cases[] = {
        {"past the left edge", pixel_quad(quadrants, -64, 0, 128, 64), kWhite, kGreen},
        {"past the bottom edge", pixel_quad(quadrants, 0, -32, 128, 64), kRed, kBlack},
        {"past the right and top edges", pixel_quad(quadrants, 0, 16, 128, 64), kBlue, kRed},
        {"past two edges", pixel_quad(quadrants, -64, -32, 128, 64), kGreen, kBlack},
        {"mirrored, past the left edge", pixel_quad(quadrants, 64, 0, -128, 64), kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = draw_frame({c.quad});
        EXPECT_EQ(pixel_at(frame, 32, 16), c.low);
        EXPECT_EQ(pixel_at(frame, 32, 48), c.high);
    }
}

TEST_F(SpriteDrawing, PivotPlacesTheQuadAroundTheModelOrigin) {
    // Neither pivot nor sprite is set. The default pivot is the quad's middle, so 16 pixels around
    // 32 span 24 to 40: 26 and 38 are inside, 42 is outside.
    QuadDraw centred{.model = pixel_rect(32, 32, 16, 16)};

    const Image frame = draw_frame({centred});

    EXPECT_EQ(pixel_at(frame, 26, 26), kWhite);
    EXPECT_EQ(pixel_at(frame, 38, 38), kWhite);
    EXPECT_EQ(pixel_at(frame, 42, 42), kBlack);
}

TEST_F(SpriteDrawing, PerspectiveCameraLooksAlongPositiveZWithXToTheRight) {
    // GLM's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity: the camera
    // stands at the origin, unturned.
    const Matrix4 camera = perspective_camera(60, 1, 0.1f, 100, {0, 0, 0}, Quaternion(1, 0, 0, 0));
    auto at = [](float x, float z) {
        return QuadDraw{.model = glm::scale(glm::translate(Matrix4(1.0f), Vector3(x, 0, z)),
                                            Vector3(0.5f, 0.5f, 1))};
    };
    // The frame is built by hand because draw_frame would set a pixel projection in place of the
    // camera's.
    renderer_->begin_frame({0, 0, 0, 1});
    renderer_->set_view_projection(camera);
    renderer_->draw_quad(at(1.5f, 5));
    renderer_->draw_quad(at(-1.5f, -5)); // behind the camera
    renderer_->end_frame();
    const Image frame = renderer_->read_pixels();

    // 1.5 units right at distance 5 with a 60 degree view: 1.5 / (5 tan 30) of the half width.
    EXPECT_EQ(pixel_at(frame, 32 + 17, 32), kWhite);
    // This pixel mirrors the one above about the middle. It would turn white if the x axis ran to
    // the left, or if the quad behind the camera were shown on its own side.
    EXPECT_EQ(pixel_at(frame, 32 - 17, 32), kBlack);
    EXPECT_EQ(pixel_at(frame, 32, 32), kBlack);
}

TEST_F(SpriteDrawing, TextureFromPixelsDrawsThemAndDrawsNothingOnceReleased) {
    // Two RGBA texels side by side, red then blue. Stretched to 64 pixels, each covers 32 columns,
    // and the probes at 4 and 60 lie outside the texel centres at 16 and 48, away from where
    // filtering could mix the two colours.
    Image image{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}};
    const SpriteId texture = renderer_->create_texture(image);
    EXPECT_EQ(renderer_->sprite_size_px(texture), Vector2(2, 1));

    const Image frame = draw_frame({pixel_quad(texture, 0, 0, 64, 64)});
    EXPECT_EQ(pixel_at(frame, 4, 32), kRed);
    EXPECT_EQ(pixel_at(frame, 60, 32), kBlue);

    // The id may still be drawn after the release. The quad then leaves the clear colour in place
    // instead of showing the placeholder that a failed load gives.
    renderer_->release_texture(texture);
    const Image after = draw_frame({pixel_quad(texture, 0, 0, 64, 64)});
    EXPECT_EQ(pixel_at(after, 4, 32), kBlack);
}

TEST_F(SpriteDrawing, UpdatedTextureDrawsItsNewPixelsTransparentOnesBlended) {
    const SpriteId texture = renderer_->create_texture(
        Image{2, 1, {255, 0, 0, 255, 255, 0, 0, 255}}, {}, TextureSampling::Bilinear);
    // The second new pixel is green with alpha 0, so any green on the right half would mean that
    // the colour of a transparent pixel gets through.
    EXPECT_TRUE(renderer_->update_texture(texture, Image{2, 1, {0, 0, 255, 255, 0, 255, 0, 0}}));
    const Image frame = draw_frame({pixel_quad(texture, 0, 0, 64, 64)});
    EXPECT_EQ(pixel_at(frame, 4, 32), kBlue);
    EXPECT_EQ(pixel_at(frame, 60, 32), kBlack) << "a transparent pixel leaves what is behind it";

    // Both of these updates must be refused: one has a different size from the texture, and the
    // other names an image loaded from a file, although its 2 x 1 size matches. The last draw
    // checks that the refused pixels did not replace the blue ones.
    EXPECT_FALSE(renderer_->update_texture(texture, Image{1, 1, {0, 255, 0, 255}}));
    EXPECT_FALSE(renderer_->update_texture(renderer_->load_image("two_pixels.png"),
                                           Image{2, 1, {0, 0, 255, 255, 0, 0, 255, 255}}));
    EXPECT_EQ(pixel_at(draw_frame({pixel_quad(texture, 0, 0, 64, 64)}), 4, 32), kBlue);
}

TEST_F(SpriteDrawing, ATextureReadsBackItsLatestPixelsAndOtherIdsReadNothing) {
    // Opaque pixels come back exactly, half-transparent ones to within rounding of their colour.
    const Image first{3, 1, {255, 0, 0, 255, 10, 20, 30, 255, 200, 100, 50, 128}};
    const SpriteId texture = renderer_->create_texture(first);
    const Image read = renderer_->read_texture(texture);
    ASSERT_EQ(read.width, 3);
    ASSERT_EQ(read.height, 1);
    // Bytes 0 to 7 are the two opaque pixels and must match exactly. Bytes 8 to 11 belong to the
    // pixel with alpha 128 and may be off by one.
    for (std::size_t i = 0; i < read.rgba.size(); ++i) {
        EXPECT_NEAR(read.rgba[i], first.rgba[i], i < 8 ? 0 : 1) << "byte " << i;
    }
    const Image second{3, 1, {0, 0, 255, 255, 0, 255, 0, 255, 255, 255, 255, 255}};
    ASSERT_TRUE(renderer_->update_texture(texture, second));
    EXPECT_EQ(renderer_->read_texture(texture).rgba, second.rgba);

    // Only ids from create_texture can be read back. A sprite, a loaded image and the empty id
    // each give an image without pixels, and so does a texture once it is released.
    for (const SpriteId other : {renderer_->load_sprite("white_square.svg"),
                                 renderer_->load_image("two_pixels.png"), SpriteId{}}) {
        EXPECT_TRUE(renderer_->read_texture(other).rgba.empty()) << other.value;
    }
    renderer_->release_texture(texture);
    EXPECT_TRUE(renderer_->read_texture(texture).rgba.empty()) << "released";
}

TEST_F(SpriteDrawing, RasterImageLoadsThroughTheAssetsRoot) {
    // The path is relative to the fixtures folder that the suite's renderer was opened with.
    const SpriteId image = renderer_->load_image("two_pixels.png");
    EXPECT_EQ(renderer_->sprite_size_px(image), Vector2(2, 1));

    const Image frame = draw_frame({pixel_quad(image, 0, 0, 64, 64)});

    EXPECT_EQ(pixel_at(frame, 4, 32), kGreen);
    EXPECT_EQ(pixel_at(frame, 60, 32), kBlack); // second pixel is transparent
}

using SpriteBatching = RendererTest;

TEST_F(SpriteBatching, ManySpritesOfOneTextureTakeOneDrawCall) {
    const SpriteId sprite = renderer_->load_sprite("white_square.svg");
    Renderer& renderer = begin_pixel_frame();
    // Translucent, so that none hides the ones below it.
    for (int i = 0; i < 10000; ++i) {
        // The positions keep each quad wholly on the screen: the largest x is 59 and the largest y
        // is 49, so with 4 pixels of size they end at 63 and 53. A quad outside the view would not
        // be counted, and the total would fall short of 10000.
        QuadDraw quad =
            pixel_quad(sprite, static_cast<float>(i % 60), static_cast<float>(i % 50), 4, 4);
        quad.tint.a = 0.5f;
        renderer.draw_quad(quad);
    }
    renderer.end_frame();

    EXPECT_EQ(renderer.stats().quads, 10000);
    EXPECT_EQ(renderer.stats().draw_calls, 1);
}

TEST_F(SpriteBatching, AlternatingTexturesSplitBatchesInSubmissionOrder) {
    const SpriteId a = renderer_->load_sprite("white_square.svg");
    const SpriteId b = renderer_->load_sprite("quadrants.svg");
    Renderer& renderer = begin_pixel_frame();
    float x = 0;
    // A batch ends where the next quad has another texture, so a, a, b, b, a makes three runs.
    // Joining the last quad to the first two would give two calls, but would break the order of
    // submission. The quads stand side by side, so none hides another.
    for (SpriteId sprite : {a, a, b, b, a}) {
        renderer.draw_quad(pixel_quad(sprite, x, 0, 8, 8));
        x += 8;
    }
    renderer.end_frame();

    EXPECT_EQ(renderer.stats().draw_calls, 3);
}

TEST_F(SpriteBatching, SpriteAtSteadySizeIsRasterisedOnce) {
    const SpriteId sprite = renderer_->load_sprite("circle.svg");
    // Draws one frame and returns how many rasters that frame had to make; 0 means that a cached
    // one was used. The renderer is the suite's own, so the first expected 1 holds only while no
    // earlier test of this suite draws circle.svg at about this size.
    auto frame_at = [&](float size) {
        Renderer& renderer = begin_pixel_frame();
        renderer.draw_quad(pixel_quad(sprite, 0, 0, size, size));
        renderer.end_frame();
        return renderer.stats().rasterised;
    };

    EXPECT_EQ(frame_at(40), 1);
    EXPECT_EQ(frame_at(40), 0);
    // Rasters are made in size steps, rounded up: a picture drawn at 40 pixels gets a raster wide
    // enough for 41 as well. A size of 20 needs a smaller step, and making it leaves the larger
    // raster cached for the last check.
    EXPECT_EQ(frame_at(41), 0); // same size step
    EXPECT_EQ(frame_at(20), 1);
    EXPECT_EQ(frame_at(40), 0);
}

using MissingSprites = RendererTest;

TEST_F(MissingSprites, DrawThePlaceholderAndLogOneErrorNamingThePath) {
    struct Case {
        const char* file;
        // A pointer to the member function to call, so that sprites and raster images go through
        // the same checks.
        SpriteId (Renderer::*load)(const std::filesystem::path&);
    };
    // The same broken.svg goes through both loaders, and each must report it. A failure remembered
    // by one loader does not silence the other.
    for (const Case& c : {Case{"no_such_sprite.svg", &Renderer::load_sprite},
                          Case{"broken.svg", &Renderer::load_sprite},
                          Case{"no_such_image.png", &Renderer::load_image},
                          Case{"broken.svg", &Renderer::load_image}}) {
        SCOPED_TRACE(c.file);
        // Made anew for each case, so the count below covers one file: 21 loads and 20 drawn
        // frames must add up to a single error.
        ErrorCapture capture;
        const SpriteId sprite = (renderer_->*c.load)(c.file);
        Image frame;
        for (int i = 0; i < 20; ++i) {
            // Loading a bad path again returns the id of the first try. Without that, each call
            // could fail and log anew.
            EXPECT_EQ((renderer_->*c.load)(c.file), sprite);
            frame = draw_frame({pixel_quad(sprite, 0, 0, 64, 64)});
        }

        ASSERT_EQ(capture.errors.size(), 1u);
        EXPECT_NE(capture.errors[0].find(c.file), std::string::npos) << capture.errors[0];
        // An 8x8 checker of 8-pixel cells, magenta in the top-left corner.
        EXPECT_EQ(pixel_at(frame, 4, 60), kMagenta);
        // One cell to the right is black, and (12, 52), one cell further down, is magenta again.
        // Together the three probes tell a checker from a plain magenta fill.
        EXPECT_EQ(pixel_at(frame, 12, 60), kBlack);
        EXPECT_EQ(pixel_at(frame, 12, 52), kMagenta);
    }
}

TEST_F(MissingSprites, APictureThatCannotBeDrawnBecomesThePlaceholderAndOthersStillDraw) {
    // Drawn twice in one frame beside a good picture: the frame's rasters are made together,
    // and the failure says so once. (Drawing it fails only after many instances, so it is
    // drawn at one size.)
    ErrorCapture capture;
    // This file loads without trouble, and the failure comes only when its raster is made, so the
    // placeholder has to replace a sprite that already has an id and has been submitted.
    const SpriteId bad = renderer_->load_sprite("too_many_uses.svg");
    const SpriteId circle = renderer_->load_sprite("circle.svg");
    for (int i = 0; i < 2; ++i) {
        const Image frame =
            draw_frame({pixel_quad(bad, 0, 32, 16, 16), pixel_quad(bad, 0, 0, 30, 30),
                        pixel_quad(circle, 32, 0, 32, 32)});
        // Both probes must fall in the placeholder's top-left cell. At 16 pixels a cell is 2
        // pixels wide, and row 47 is the quad's top row. At 30 pixels a cell is 3.75 pixels, and
        // row 27 lies within that distance of the top edge at 30.
        EXPECT_EQ(pixel_at(frame, 0, 47), kMagenta);
        EXPECT_EQ(pixel_at(frame, 0, 27), kMagenta);
        EXPECT_EQ(pixel_at(frame, 48, 16), kWhite) << "the circle";
    }
    // One error for two frames with two bad quads each: the failure is remembered within a frame
    // and from one frame to the next.
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("too_many_uses.svg"), std::string::npos) << capture.errors[0];
}

using TextLabels = RendererTest;

TEST_F(TextLabels, LabelHasInkInItsColourAndIsCached) {
    const TextStyle style{.size_px = 24, .color = {1, 0, 0, 1}};
    const TextLabel label = renderer_->render_text("Hi <b>pizza</b>", style);
    EXPECT_GT(label.width_px, 20);
    EXPECT_GT(label.height_px, 10);
    EXPECT_EQ(renderer_->sprite_size_px(label.sprite), Vector2(label.width_px, label.height_px));
    // The same text and style give the same sprite, while another style gives a new one. The style
    // is therefore part of what identifies a cached label.
    EXPECT_EQ(renderer_->render_text("Hi <b>pizza</b>", style).sprite, label.sprite);
    EXPECT_NE(renderer_->render_text("Hi <b>pizza</b>", {.size_px = 12}).sprite, label.sprite);

    const Image frame =
        draw_frame({pixel_quad(label.sprite, 0, 0, static_cast<float>(label.width_px),
                               static_cast<float>(label.height_px))});
    // Counts the pixels of the label that are clearly red. Ink in pure red over black leaves green
    // and blue at exactly 0, even at soft edges. Parts of the label beyond 64 pixels are cut off
    // and not counted.
    int red = 0;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Rgba c = pixel_at(frame, x, y);
            red += c.r > 128 && c.g == 0 && c.b == 0;
        }
    }
    EXPECT_GT(red, 20);
}

TEST_F(TextLabels, WrappingBreaksLinesAtTheWrapWidth) {
    const TextLabel one_line = renderer_->render_text("pizza pizza pizza", {.size_px = 16});
    const TextLabel wrapped =
        renderer_->render_text("pizza pizza pizza", {.size_px = 16, .wrap_width_px = 60});

    // A wrapped label is as wide as its wrap width, not as wide as its longest line. At this size
    // each word needs its own line, hence at least three times the height of the single line.
    EXPECT_EQ(wrapped.width_px, 60);
    EXPECT_GE(wrapped.height_px, 3 * one_line.height_px);
}

TEST_F(TextLabels, LabelStaysWhileDrawnAndIsDroppedOnceUnused) {
    const TextLabel kept = renderer_->render_text("kept", {.size_px = 16});
    const TextLabel dropped = renderer_->render_text("dropped", {.size_px = 16});
    // Long enough for a label that is not drawn to be dropped. Drawing `kept` in each frame is
    // what holds it; neither the TextLabel held here nor its id keeps a label alive.
    for (int i = 0; i < 400; ++i) {
        draw_frame({pixel_quad(kept.sprite, 0, 0, 8, 8)});
    }

    EXPECT_EQ(renderer_->sprite_size_px(kept.sprite), Vector2(kept.width_px, kept.height_px));
    // The id of a dropped label stays harmless to use: its size is zero and drawing it leaves the
    // screen as it was. Rendering the text again must give a new id, since the old one could
    // otherwise come to life under a stale holder.
    EXPECT_EQ(renderer_->sprite_size_px(dropped.sprite), Vector2(0, 0));
    const Image frame = draw_frame({pixel_quad(dropped.sprite, 0, 0, 64, 64)});
    EXPECT_EQ(pixel_at(frame, 32, 32), kBlack);
    EXPECT_NE(renderer_->render_text("dropped", {.size_px = 16}).sprite, dropped.sprite);
}

} // namespace
} // namespace platform::render::testing

namespace platform::render::testing {
namespace {

// Every log line, of any level, while it lives.
class LogCapture {
public:
    // The sink holds a pointer to this object, so the object must stay where it was built. There
    // is one sink at a time: a second capture would replace this one, and the destructor of either
    // leaves no sink at all.
    LogCapture() {
        set_log_sink([this](LogLevel, std::string_view, std::string_view message) {
            lines.emplace_back(message);
        });
    }
    ~LogCapture() { set_log_sink({}); }
    std::vector<std::string> lines;
};

using SpriteMasks = RendererTest;

TEST_F(SpriteMasks, ADrawShowsInsideOrOutsideTheUnionOfItsSetsMasks) {
    const SpriteId circle = renderer_->load_sprite("circle.svg"); // radius 16 about the middle
    struct Case {
        const char* name;
        std::vector<QuadDraw> masks;
        MaskMode mode;
        std::vector<std::pair<int, int>> red, black; // pixels, from the top left
    };
    // The circle's radius of 16 is for a 64-pixel quad. (32, 12) is 20 from the middle, inside the
    // mask's quad but outside the circle, so the picture's shape has to cut, not its box. The two
    // circles side by side are centred at x = 12 and 52 and reach 28 and 36, which leaves (32, 32)
    // in the gap. The narrow one is 8 pixels wide to each side of x = 16 and 32 tall to each side
    // of y = 32, so (16, 4) is inside and (28, 32) outside.
    const Case cases[] = {
        {"inside a circle",
         {pixel_quad(circle, 0, 0, 64, 64)},
         MaskMode::Inside,
         {{32, 32}},
         {{2, 2}, {32, 12}}},
        {"outside it",
         {pixel_quad(circle, 0, 0, 64, 64)},
         MaskMode::Outside,
         {{2, 2}, {32, 12}},
         {{32, 32}}},
        {"inside two circles side by side",
         {pixel_quad(circle, -20, 0, 64, 64), pixel_quad(circle, 20, 0, 64, 64)},
         MaskMode::Inside,
         {{12, 32}, {52, 32}},
         {{32, 32}, {12, 10}}},
        {"inside a circle drawn narrow and tall",
         {pixel_quad(circle, 0, -32, 32, 128)},
         MaskMode::Inside,
         {{16, 4}, {16, 60}},
         {{28, 32}, {40, 32}}},
        {"inside masks that are all off the screen",
         {pixel_quad(circle, 200, 0, 64, 64)},
         MaskMode::Inside,
         {},
         {{32, 32}, {2, 2}}},
        {"outside them",
         {pixel_quad(circle, 200, 0, 64, 64)},
         MaskMode::Outside,
         {{32, 32}, {2, 2}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Renderer& renderer = begin_pixel_frame();
        QuadDraw cut = pixel_quad({}, 0, 0, 64, 64);
        cut.tint = {1, 0, 0, 1};
        cut.mask = c.mode;
        // The set is added after begin_frame and before the quad that refers to it, because a set
        // belongs to the frame in which it was made.
        cut.masks = renderer.add_masks(c.masks);
        renderer.draw_quad(cut);
        renderer.end_frame();
        const Image frame = renderer.read_pixels();
        for (const auto& [x, y] : c.red) {
            EXPECT_EQ(pixel_at(frame, x, y), kRed) << x << "," << y;
        }
        for (const auto& [x, y] : c.black) {
            EXPECT_EQ(pixel_at(frame, x, y), kBlack) << x << "," << y;
        }
    }
}

TEST_F(SpriteMasks, EachSetCutsOnlyItsOwnDrawsAndSetsOfTooManyKeepTheFirst) {
    LogCapture log;
    const SpriteId circle = renderer_->load_sprite("circle.svg");
    Renderer& renderer = begin_pixel_frame();
    // The first set shows the circle's left part; the second a ninth mask in the middle that
    // does not count, after eight at the right edge.
    const QuadDraw left = pixel_quad(circle, -24, 0, 64, 64);
    std::vector<QuadDraw> right(Renderer::kMaxMasks, pixel_quad(circle, 24, 0, 64, 64));
    right.push_back(pixel_quad(circle, 0, 0, 64, 64));
    QuadDraw red = pixel_quad({}, 0, 0, 64, 64);
    red.tint = {1, 0, 0, 1};
    red.mask = MaskMode::Inside;
    red.masks = renderer.add_masks(std::span(&left, 1));
    // The copy keeps the whole-screen quad and the mode Inside; only the colour and the set
    // differ. If the sets were mixed up, the colours at x = 4 and x = 60 would change places.
    QuadDraw blue = red;
    blue.tint = {0, 0, 1, 1};
    blue.masks = renderer.add_masks(right);
    renderer.draw_quad(red);
    renderer.draw_quad(blue);
    renderer.end_frame();
    const Image frame = renderer.read_pixels();

    EXPECT_EQ(pixel_at(frame, 4, 32), kRed);
    EXPECT_EQ(pixel_at(frame, 60, 32), kBlue);
    EXPECT_EQ(pixel_at(frame, 32, 32), kBlack);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "a sprite is cut by 9 masks at once; only the first 8 count");
}

TEST_F(SpriteMasks, ASetThatIsNotThereMasksNothing) {
    for (const MaskMode mode : {MaskMode::Inside, MaskMode::Outside}) {
        QuadDraw quad = pixel_quad({}, 0, 0, 64, 64);
        quad.tint = {1, 0, 0, 1};
        quad.mask = mode;
        // A number that names no set behaves as a set without masks: nothing lies inside it, so
        // Inside draws nothing, and everything lies outside it, so Outside draws the whole quad.
        // One number is too high and the other negative, so both bounds are tried.
        quad.masks = {mode == MaskMode::Inside ? 7 : -1}; // none made in this frame
        const Image frame = draw_frame({quad});
        EXPECT_EQ(pixel_at(frame, 32, 32), mode == MaskMode::Inside ? kBlack : kRed);
    }
}

class FrameCost : public RendererTest {
protected:
    // A renderer of its own over the fixtures, with a picture cache of `cache_bytes`.
    static std::unique_ptr<Renderer> renderer_with_cache(std::size_t cache_bytes) {
        // It draws to the suite's display but has sprites and rasters of its own, so counts start
        // at zero. The caller owns it and must let it go before the suite closes the display; a
        // local variable in the test does that.
        return Renderer::create(
            *display_, {.assets_root = PIZZERIA_SOURCE_DIR "/tests/platform/render/fixtures",
                        .raster_cache_bytes = cache_bytes});
    }
    // Draws one frame of `quads` with `renderer` under a pixel projection.
    static void draw_with(Renderer& renderer, std::initializer_list<QuadDraw> quads) {
        // The same steps as draw_frame, for a renderer other than the shared one and without
        // reading back. Tests that only need the counters skip the read.
        renderer.begin_frame({0, 0, 0, 1});
        renderer.set_view_projection(ortho_pixels(kSize, kSize));
        for (const QuadDraw& quad : quads) {
            renderer.draw_quad(quad);
        }
        renderer.end_frame();
    }
};

TEST_F(FrameCost, NoMoreThanTwoFramesWaitForTheGpu) {
    const SpriteId sprite = renderer_->load_sprite("circle.svg");
    for (int i = 0; i < 20; ++i) {
        draw_frame({pixel_quad(sprite, 0, 0, 64, 64)});
        // The swap ends each round as the running program would. The limit must hold after each of
        // the 20 frames, not just at the end.
        display_->swap();
        EXPECT_LE(renderer_->stats().frames_in_flight, 2) << "frame " << i;
    }
}

TEST_F(FrameCost, WithoutFencesEveryFrameIsFinishedAndOneLineSaysSo) {
    // Declared before the renderer, so that it catches what creating the renderer logs and is
    // destroyed after it.
    LogCapture log;
    auto renderer = Renderer::create(
        *display_, {.assets_root = PIZZERIA_SOURCE_DIR "/tests/platform/render/fixtures",
                    .frame_fences = false});
    ASSERT_NE(renderer, nullptr);
    const SpriteId white = renderer->load_sprite("white_square.svg");
    for (int i = 0; i < 5; ++i) {
        renderer->begin_frame({0, 0, 0, 1});
        renderer->set_view_projection(ortho_pixels(kSize, kSize));
        renderer->draw_quad(pixel_quad(white, 0, 0, 32, 64));
        renderer->end_frame();
        // With no fences to tell when a frame is done, none may be left waiting once end_frame
        // returns. The single log line must cover all five frames.
        EXPECT_EQ(renderer->stats().frames_in_flight, 0);
        const Image frame = renderer->read_pixels();
        EXPECT_EQ(pixel_at(frame, 16, 32), kWhite);
        EXPECT_EQ(pixel_at(frame, 48, 32), kBlack);
        display_->swap();
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("finishing every frame"), std::string::npos) << log.lines[0];
}

TEST_F(FrameCost, OnlyThePartOfAPictureThatShowsIsDrawnWhereverItLies) {
    const SpriteId dot = renderer_->load_sprite("corner_dot.svg");
    struct Case {
        const char* name;
        QuadDraw quad;
        int red_x, red_y; // a pixel that shows the dot; -1: none
        // Upper limit for stats().fill, which counts filled pixels in whole screens: 1 is 64 x 64
        // pixels.
        float max_fill;
    };
    QuadDraw flipped = pixel_quad(dot, 64, 0, 64, 64);
    // The quad's origin is at x = 64, so a scale of -1 makes it run back to x = 0. It covers the
    // same screen area, with the dot now around x = 64 - 48 = 16.
    flipped.model = glm::scale(flipped.model, Vector3(-1, 1, 1));
    QuadDraw left_half = pixel_quad(dot, 0, 0, 64, 64);
    left_half.uv = {0, 0, 0.5f, 1};
    QuadDraw right_half = pixel_quad(dot, 0, 0, 64, 64);
    // Takes the right half and stretches it to twice its width. The dot's columns 40 to 56 become
    // 16 to 48, so it covers 32 x 16 pixels around (32, 48).
    right_half.uv = {0.5f, 0, 0.5f, 1};
    QuadDraw turned = pixel_quad(dot, 0, 0, 64, 64);
    turned.pivot = {0.5f, 0.5f};
    // The quarter turn is counter-clockwise about the screen's middle. The dot's centre is 16
    // right and 16 up from there, and moves to 16 left and 16 up, at (16, 48).
    turned.model = glm::scale(glm::rotate(glm::translate(Matrix4(1), Vector3(32, 32, 0)),
                                          glm::radians(90.0f), Vector3(0, 0, 1)),
                              Vector3(64, 64, 1));
    const Case cases[] = {
        {"as drawn", pixel_quad(dot, 0, 0, 64, 64), 48, 48, 0.1f},
        {"mirrored", flipped, 16, 48, 0.1f},
        {"the empty half of its texture", left_half, -1, -1, 0},
        {"the half with the dot, stretched", right_half, 32, 48, 0.2f},
        {"turned a quarter", turned, 16, 48, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = draw_frame({c.quad});
        if (c.red_x >= 0) {
            EXPECT_EQ(pixel_at(frame, c.red_x, c.red_y), kRed);
        }
        int red = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                red += pixel_at(frame, x, y).r > 0 ? 1 : 0;
            }
        }
        // The dot is 16 x 16, so 256 pixels, and 512 when stretched; the limit of 0.2 marks the
        // stretched case. The empty half must show nothing.
        EXPECT_EQ(red, c.red_x >= 0 ? (c.max_fill > 0.15f ? 512 : 256) : 0);
        // 256 of 4096 pixels is 0.0625, just above 0.06, while an 18 x 18 area with its border is
        // about 0.079 and stays below 0.1. For the empty half the lower limit of -1 always passes,
        // and the upper limit of 0 does the checking.
        EXPECT_GT(renderer_->stats().fill, c.max_fill > 0 ? 0.06f : -1.0f);
        EXPECT_LE(renderer_->stats().fill, c.max_fill);
    }
}

TEST_F(FrameCost, ATooSmallPictureCacheStillDrawsEverythingAndSaysSoOnce) {
    LogCapture log;
    // 1024 bytes hold 16 x 16 texels at 4 bytes each, so neither picture fits: the quadrants alone
    // need 64 x 32 x 4 = 8192. Each must still be drawn in each frame, with a single warning for
    // all four.
    auto renderer = renderer_with_cache(1024);
    ASSERT_NE(renderer, nullptr);
    const SpriteId circle = renderer->load_sprite("circle.svg");
    const SpriteId quadrants = renderer->load_sprite("quadrants.svg");
    for (int i = 0; i < 4; ++i) {
        draw_with(*renderer,
                  {pixel_quad(quadrants, 0, 0, 64, 32), pixel_quad(circle, 0, 0, 64, 64)});
        const Image frame = renderer->read_pixels();
        EXPECT_EQ(pixel_at(frame, 32, 32), kWhite) << "the circle";
        EXPECT_EQ(pixel_at(frame, 4, 28), kRed) << "the top-left quadrant";
        EXPECT_EQ(pixel_at(frame, 4, 60), kBlack);
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("picture cache limit"), std::string::npos) << log.lines[0];
}

TEST_F(FrameCost, PicturesNoLongerDrawnLeaveTheCacheOldestFirst) {
    // Room for the square's 41 and 46 px rasters (drawn at 40 and 45 px), not for a third; the
    // square fills its whole picture, so its rasters keep every texel.
    const std::size_t room = (41 * 41 + 46 * 46) * 4;
    auto renderer = renderer_with_cache(room);
    ASSERT_NE(renderer, nullptr);
    const SpriteId square = renderer->load_sprite("two_tone_square.svg");
    // Returns the rasters made by one frame and checks each time that the cache is within its
    // limit, also just after something was dropped.
    auto frame_at = [&](float size) {
        draw_with(*renderer, {pixel_quad(square, 0, 0, size, size)});
        EXPECT_LE(renderer->stats().raster_bytes, room);
        return renderer->stats().rasterised;
    };
    // The third frame uses the 41 px raster again, which leaves the 46 px one as the oldest. That
    // is why the frame at 34 drops the 46 px raster, and why 40 is still cached afterwards while
    // 45 is not.
    EXPECT_EQ(frame_at(40), 1);
    EXPECT_EQ(frame_at(45), 1);
    EXPECT_EQ(frame_at(40), 0) << "both sizes fit";
    EXPECT_EQ(frame_at(34), 1) << "the 46 px raster, drawn longest ago, makes room";
    EXPECT_EQ(frame_at(40), 0);
    EXPECT_EQ(frame_at(45), 1) << "drawn again once dropped";
}

TEST_F(FrameCost, PicturesNoLongerDrawnKeepAtMostAScreenOfRasters) {
    // However large the cache, what the scene stops drawing leaves it beyond one screen (of the
    // 64 px test screen); drawn every frame, the same pictures are never rasterised again.
    constexpr std::size_t kScreen = 4 * kSize * kSize;
    auto renderer = renderer_with_cache(64 << 20);
    ASSERT_NE(renderer, nullptr);
    const SpriteId square = renderer->load_sprite("two_tone_square.svg");
    const SpriteId quadrants = renderer->load_sprite("quadrants.svg");
    // The quads go from large to small, and the wide quadrants leave the top of the smallest
    // square free, so none is wholly hidden. At their drawn sizes they need (4096 + 3364 + 2116 +
    // 2048) x 4 = 46496 bytes, well over the 16384 of one screen.
    auto scene = [&] {
        draw_with(*renderer,
                  {pixel_quad(square, 0, 0, 64, 64), pixel_quad(square, 0, 0, 58, 58),
                   pixel_quad(square, 0, 0, 46, 46), pixel_quad(quadrants, 0, 0, 64, 32)});
        return renderer->stats().rasterised;
    };
    EXPECT_EQ(scene(), 4);
    const std::size_t scene_bytes = renderer->stats().raster_bytes;
    ASSERT_GT(scene_bytes, kScreen) << "the fixture must not fit the allowance";
    EXPECT_EQ(scene(), 0);
    EXPECT_EQ(renderer->stats().raster_bytes, scene_bytes) << "drawn every frame, all stay";

    // One empty frame is not enough to test this, since rasters drawn in the last frame may stay.
    // After the second, none of them counts as just drawn.
    draw_with(*renderer, {});
    draw_with(*renderer, {});
    EXPECT_LE(renderer->stats().raster_bytes, kScreen);
    EXPECT_GT(renderer->stats().raster_bytes, 0u) << "the most recently drawn stay";
    const int again = scene();
    // Between one and three rasters have to be made again: some were dropped to get down to one
    // screen, but not all of them.
    EXPECT_GE(again, 1);
    EXPECT_LT(again, 4);
}

TEST_F(FrameCost, APictureChangingSizeGivesUpItsOldSizesBeforeOthersDrawnLastFrame) {
    // Room for the quadrants and one size of the square: as the square grows, its old size has
    // to go, not the quadrants drawn after it (which would be rasterised again every frame).
    const std::size_t room = (64 * 32 + 46 * 46) * 4;
    auto renderer = renderer_with_cache(room);
    ASSERT_NE(renderer, nullptr);
    const SpriteId quadrants = renderer->load_sprite("quadrants.svg");
    const SpriteId square = renderer->load_sprite("two_tone_square.svg");
    auto frame_at = [&](float square_size) {
        draw_with(*renderer, {pixel_quad(square, 0, 0, square_size, square_size),
                              pixel_quad(quadrants, 0, 0, 64, 32)});
        EXPECT_LE(renderer->stats().raster_bytes, room);
        return renderer->stats().rasterised;
    };
    EXPECT_EQ(frame_at(40), 2);
    EXPECT_EQ(frame_at(45), 1) << "the square's 41 px raster goes, the quadrants stay";
    // The square's first size was dropped for its second and has to be made again. A count of 2
    // would mean that the quadrants had been dropped as well.
    EXPECT_EQ(frame_at(40), 1);
}

TEST_F(FrameCost, APictureGrowingFrameByFrameKeepsOnlyItsLatestSizes) {
    // A zoom passes through many size steps; the cache has room for all of them, yet only the
    // sizes drawn this frame and the last stay.
    auto renderer = renderer_with_cache(64 << 20);
    ASSERT_NE(renderer, nullptr);
    const SpriteId quadrants = renderer->load_sprite("quadrants.svg");
    std::vector<int> rasterised;
    // Growth of 5 percent a frame takes 62 frames from 20 to just under 400. It is smaller than a
    // size step, so several frames in a row can share one raster.
    for (float size = 20; size <= 400; size *= 1.05f) {
        draw_with(*renderer, {pixel_quad(quadrants, 0, 0, size, size / 2)});
        // A size step is at most 1.17 times what it covers.
        const auto width = static_cast<std::size_t>(size * 1.17f) + 1;
        // Room for two rasters of the largest width allowed, one for this frame and one for the
        // last, each half as high as wide. At size 20 the width is 24, so the limit is 2 x 24 x 13
        // x 4 = 2496 bytes.
        EXPECT_LE(renderer->stats().raster_bytes, 2 * width * (width / 2 + 1) * 4) << size;
        rasterised.push_back(renderer->stats().rasterised);
    }
    EXPECT_GT(std::count(rasterised.begin(), rasterised.end(), 0), 0)
        << "a size step is reused while the picture grows within it";

    // A large size drawn in the last frame goes as soon as the picture has another: a zoomed
    // background would otherwise hold two screens' worth.
    draw_with(*renderer, {pixel_quad(quadrants, 0, 0, 1000, 500)});
    // The raster covers the whole picture, not just the part on the 64-pixel screen: 1000 x 500 x
    // 4 is 2000000 bytes, above the 1048576 asked for.
    const std::size_t large = renderer->stats().raster_bytes;
    EXPECT_GT(large, std::size_t{1} << 20);
    draw_with(*renderer, {pixel_quad(quadrants, 0, 0, 1150, 575)});
    EXPECT_GT(renderer->stats().raster_bytes, large);
    // By drawn size, the new raster alone is about 1.32 times the old one, and both together about
    // 2.32 times. Staying under 2 therefore shows that the old one is gone, though it was drawn in
    // the last frame.
    EXPECT_LT(renderer->stats().raster_bytes, 2 * large);
}

TEST_F(FrameCost, PicturesThatShowNothingAreNotRasterised) {
    const SpriteId circle = renderer_->load_sprite("circle.svg");
    struct Case {
        const char* name;
        QuadDraw quad;
    };
    QuadDraw scaled_to_nothing = pixel_quad(circle, 16, 16, 32, 32);
    // Zero width and height with a position in the middle of the view, so the quad has to be
    // dropped for its empty area and not for where it lies.
    scaled_to_nothing.model = glm::scale(scaled_to_nothing.model, Vector3(0, 0, 1));
    const Case cases[] = {
        {"left of the view", pixel_quad(circle, -40, 0, 32, 32)},
        {"right of the view", pixel_quad(circle, kSize + 1, 0, 32, 32)},
        {"below the view", pixel_quad(circle, 0, -40, 32, 32)},
        {"above the view", pixel_quad(circle, 0, kSize + 1, 32, 32)},
        {"scaled to nothing", scaled_to_nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image frame = draw_frame({c.quad});
        EXPECT_EQ(renderer_->stats().rasterised, 0);
        EXPECT_EQ(renderer_->stats().quads, 0);
        EXPECT_EQ(pixel_at(frame, 32, 32), kBlack);
    }
    // The counterpart to the cases above: the quad loses its left 16 columns, but its circle is
    // centred at (16, 32) and must still be drawn.
    const Image frame = draw_frame({pixel_quad(circle, -16, 0, 64, 64)});
    EXPECT_EQ(renderer_->stats().quads, 1) << "partly in view";
    EXPECT_EQ(pixel_at(frame, 16, 32), kWhite);
}

TEST_F(FrameCost, AFlatColourStretchedOverTheScreenHoldsNoScreenSizedRaster) {
    // A darkening overlay is a plain square scaled far past the screen; a picture with detail
    // still gets a raster of the size it covers.
    struct Case {
        const char* file;
        Rgba centre;
        // Whether the picture is one colour all over and so needs no raster at any size.
        bool flat;
    };
    const Case cases[] = {
        {"white_square.svg", kWhite, true},
        {"half_clear_square.svg", {0, 0, 128, 255}, true}, // over the black clear
        {"two_tone_square.svg", kWhite, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto renderer = renderer_with_cache(64 << 20);
        ASSERT_NE(renderer, nullptr);
        const SpriteId sprite = renderer->load_sprite(c.file);
        for (float size : {1500.0f, 2000.0f, 1800.0f}) {
            // Centred sideways on the screen and starting at its bottom edge, so each size covers
            // the whole screen.
            draw_with(*renderer, {pixel_quad(sprite, -size / 2 + kSize / 2.0f, 0, size, size)});
            const Image frame = renderer->read_pixels();
            // Compared with a small tolerance, because the half-clear colour is blended and may
            // round differently.
            EXPECT_PRED2(close_to, pixel_at(frame, 20, 32), c.centre) << size;
            if (c.flat) {
                EXPECT_EQ(renderer->stats().raster_bytes, 0u) << size;
                EXPECT_EQ(renderer->stats().rasterised, 0) << size;
            } else {
                // The detailed picture needs a raster near its drawn size: 1500 x 1500 x 4 is
                // 9000000 bytes, far above this limit of 4000000.
                EXPECT_GT(renderer->stats().raster_bytes, std::size_t{1000 * 1000 * 4}) << size;
            }
        }
        // The flat colour keeps its edges where the picture's are.
        draw_with(*renderer,
                  {pixel_quad(sprite, 16, 16, 32, 32), pixel_quad(sprite, 0, 0, 1000, 8)});
        const Image frame = renderer->read_pixels();
        EXPECT_PRED2(close_to, pixel_at(frame, 20, 32), c.centre);
        EXPECT_EQ(pixel_at(frame, 10, 32), kBlack);
        EXPECT_EQ(pixel_at(frame, 50, 32), kBlack);
        EXPECT_EQ(pixel_at(frame, 32, 12), kBlack);
        EXPECT_NE(pixel_at(frame, 32, 4), kBlack) << "the thin strip";
    }
}

// The first frame that makes rasters also has the driver build its sprite shaders, drawing an
// empty quad each way at a corner of the screen: nothing of it shows.
TEST_F(FrameCost, TheShaderWarmUpLeavesNoMarkOnTheFirstFrame) {
    // A new renderer is needed, because the shared one may have made its first rasters in an
    // earlier test.
    auto renderer = renderer_with_cache(64 << 20);
    ASSERT_NE(renderer, nullptr);
    const SpriteId circle = renderer->load_sprite("circle.svg");
    // Cleared to blue, so that black or white left in the corner would stand out. The circle is
    // kept in the opposite quarter of the screen, away from the probed corner.
    renderer->begin_frame({0, 0, 1, 1});
    renderer->set_view_projection(ortho_pixels(kSize, kSize));
    renderer->draw_quad(pixel_quad(circle, 32, 32, 32, 32));
    renderer->end_frame();
    const Image frame = renderer->read_pixels();
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        EXPECT_EQ(pixel_at(frame, x, y), kBlue) << x << "," << y;
    }
    EXPECT_EQ(pixel_at(frame, 48, 48), kWhite) << "the circle";
}

// A drafted frame (the program's first) draws its pictures from rasters of half the size, a
// quarter of the pixels to make; the frame after draws them from full-sized ones.
TEST_F(FrameCost, ADraftedFrameDrawsFromHalfSizedRastersAndTheNextOneSharp) {
    std::size_t full_bytes = 0;
    for (const bool drafted : {false, true}) {
        // Made anew for each pass, so that the second pass cannot reuse the full-sized raster of
        // the first.
        auto renderer = renderer_with_cache(64 << 20);
        ASSERT_NE(renderer, nullptr);
        const SpriteId picture = renderer->load_sprite("two_tone_square.svg");
        if (drafted) {
            // Has to be called before the frame begins. It covers that one frame, and the next is
            // drawn in full without another call.
            renderer->draft_next_frame();
        }
        draw_with(*renderer, {pixel_quad(picture, 0, 0, kSize, kSize)});
        const std::size_t bytes = renderer->stats().raster_bytes;
        if (!drafted) {
            full_bytes = bytes;
            continue;
        }
        // Half of each side is a quarter of the texels. At 64 pixels that is 4096 bytes against
        // 16384, and three times the draft still fits, which leaves some room for rounding and
        // borders.
        EXPECT_LE(bytes * 3, full_bytes) << "about a quarter";
        draw_with(*renderer, {pixel_quad(picture, 0, 0, kSize, kSize)});
        // The draft must not pass for a finished raster, though the picture is the same and has
        // the same size on screen.
        EXPECT_EQ(renderer->stats().rasterised, 1);
        EXPECT_EQ(renderer->stats().raster_bytes, full_bytes) << "the draft's raster is gone";
    }
}

// A scene's first frame loads its pictures together on several threads: each draws as it would
// loaded on its own, a flat one stays one texel, and each bad file logs its one error.
TEST_F(FrameCost, PicturesLoadedTogetherOrPreloadedDrawAsPicturesLoadedOneByOne) {
    // Two good pictures with detail, a flat one, a missing file and a broken one. circle.svg is
    // listed twice, so a duplicate within one group is loaded too and must give the same id.
    const std::vector<std::filesystem::path> files = {"circle.svg",          "white_square.svg",
                                                      "no_such_sprite.svg",  "broken.svg",
                                                      "two_tone_square.svg", "circle.svg"};
    // The values also index `names`, `frames` and `errors`, so they must stay 0 to 2 in the order
    // of `names`.
    enum Way { OneByOne, Together, Preloaded };
    const char* names[] = {"one by one", "together", "preloaded"};
    Image frames[3];
    std::size_t errors[3];
    for (const Way way : {OneByOne, Together, Preloaded}) {
        SCOPED_TRACE(names[way]);
        // Each way starts with nothing loaded; a shared renderer would return the sprites of the
        // pass before.
        auto renderer = renderer_with_cache(64 << 20);
        ASSERT_NE(renderer, nullptr);
        ErrorCapture capture;
        if (way == Together) {
            renderer->load_sprites(files);
        } else if (way == Preloaded) {
            renderer->preload_sprites(files);
        }
        std::vector<SpriteId> ids;
        // Runs for all three ways. After load_sprites or preload_sprites it only asks for ids, and
        // for preloaded files it is also the point at which a bad file may log its error.
        for (const auto& file : files) {
            ids.push_back(renderer->load_sprite(file));
        }
        EXPECT_EQ(ids[0], ids[5]);
        EXPECT_EQ(renderer->sprite_size_px(ids[0]), renderer->sprite_size_px(ids[5]));
        // The flat square stretched over the screen, then every picture side by side.
        draw_with(*renderer, {pixel_quad(ids[1], -1000, -1000, 3000, 3000)});
        // No bytes means that the square was recognised as flat, however it was loaded.
        EXPECT_EQ(renderer->stats().raster_bytes, 0u);
        // The missing and the broken file are drawn as well, so their placeholders are part of the
        // comparison.
        draw_with(*renderer, {pixel_quad(ids[0], 0, 0, 16, 16), pixel_quad(ids[1], 16, 0, 16, 16),
                              pixel_quad(ids[2], 32, 0, 16, 16), pixel_quad(ids[3], 48, 0, 16, 16),
                              pixel_quad(ids[4], 0, 16, 48, 48)});
        frames[way] = renderer->read_pixels();
        errors[way] = capture.errors.size();
    }
    // One error for the missing file and one for the broken one. The loop below ties the other
    // ways to the same count.
    EXPECT_EQ(errors[Together], 2u);
    for (const Way way : {Together, Preloaded}) {
        EXPECT_EQ(errors[way], errors[OneByOne]) << names[way];
        // Compares the whole image byte for byte, without tolerance. EXPECT_TRUE keeps a failure
        // from printing all the pixels.
        EXPECT_TRUE(frames[way].rgba == frames[OneByOne].rgba) << names[way];
    }
}

TEST_F(FrameCost, PicturesPreloadedAndNeverAskedForGoUnlogged) {
    ErrorCapture capture;
    {
        // The inner scope destroys the renderer before the check, so an error logged while it
        // shuts down is caught too.
        auto renderer = renderer_with_cache(64 << 20);
        ASSERT_NE(renderer, nullptr);
        renderer->preload_sprites({"circle.svg", "no_such_sprite.svg", "broken.svg"});
    }
    EXPECT_TRUE(capture.errors.empty());
}

TEST_F(FrameCost, ARasterKeepsOnlyThePartOfThePictureThatShows) {
    // The dot is a 16 px square in a 64 px picture: its raster keeps it and a one-texel border.
    auto renderer = renderer_with_cache(1 << 20);
    ASSERT_NE(renderer, nullptr);
    const SpriteId dot = renderer->load_sprite("corner_dot.svg");
    draw_with(*renderer, {pixel_quad(dot, 0, 0, 64, 64)});
    const Image frame = renderer->read_pixels();
    // 16 texels and one on each side make 18 x 18 x 4 = 1296 bytes, where the whole picture would
    // take 64 x 64 x 4 = 16384.
    EXPECT_EQ(renderer->stats().raster_bytes, std::size_t{18 * 18 * 4});
    // The dot covers pixels 40 to 55 both ways. The probes sit on its first and last pixel and
    // just past each of its four edges, so a shift by one pixel or a visible border would fail.
    const struct {
        int x, y;
        Rgba colour;
    } pixels[] = {{40, 40, kRed},   {55, 55, kRed},   {39, 48, kBlack},
                  {56, 48, kBlack}, {48, 39, kBlack}, {48, 56, kBlack}};
    for (const auto& p : pixels) {
        EXPECT_EQ(pixel_at(frame, p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST_F(FrameCost, WhatLaterQuadsHideIsNotDrawnAndTheFrameLooksTheSame) {
    // Each frame is drawn twice, leaving out what is hidden and drawing every quad as
    // submitted: the pictures match and the first fills `saved` screens less.
    auto every_quad = Renderer::create(
        *display_, {.assets_root = PIZZERIA_SOURCE_DIR "/tests/platform/render/fixtures",
                    .skip_hidden = false});
    ASSERT_NE(every_quad, nullptr);
    const auto solid = [](float x, float y, float width, float height, Color tint) {
        QuadDraw quad = pixel_quad({}, x, y, width, height);
        quad.tint = tint;
        return quad;
    };
    const Color white{1, 1, 1, 1};
    // Pixels in one screen, 4096. Kept as a float, so that the `saved` values below are not cut to
    // zero by integer division.
    constexpr float kScreenPx = kSize * kSize;
    struct Case {
        const char* name;
        std::vector<const char*> sprites; // loaded by both renderers, in order
        // The quads, given each renderer's sprite ids.
        std::function<std::vector<QuadDraw>(Renderer&, const std::vector<SpriteId>&)> quads;
        // How much less the shared renderer fills, in screens. A negative value means that the
        // whole fill is saved.
        float saved;
        ViewportRect viewport{0, 0, kSize, kSize};
    };
    const Case cases[] = {
        {"a picture wholly under an opaque square",
         {"quadrants.svg"},
         [&](Renderer&, const auto& id) {
             // The picture spans 8 to 40 and the square 0 to 48, so all of it is hidden: 1024 of
             // 4096 pixels, a quarter of a screen.
             return std::vector{pixel_quad(id[0], 8, 8, 32, 32), solid(0, 0, 48, 48, white)};
         },
         32 * 32 / kScreenPx},
        {"a picture inside the opaque middle of a round one drawn after it",
         {"quadrants.svg", "circle.svg"},
         [&](Renderer&, const auto& id) {
             // The picture's corners are 6 pixels from the middle each way, about 8.5 in all, well
             // within the circle's radius of 16. Its transparent surroundings hide nothing.
             return std::vector{pixel_quad(id[0], 26, 26, 12, 12), pixel_quad(id[1], 0, 0, 64, 64)};
         },
         12 * 12 / kScreenPx},
        // The cover's top edge runs through the middle of row 31, so the picture is cut back
        // to the pixels from row 31 up.
        {"a picture covered along its whole bottom",
         {"quadrants.svg"},
         [&](Renderer&, const auto& id) {
             return std::vector{pixel_quad(id[0], 0, 0, 64, 64), solid(0, 0, 64, 31.5f, white)};
         },
         31 * 64 / kScreenPx},
        {"two translucent layers over the whole screen, a picture above them",
         {"circle.svg", "half_clear_square.svg", "quadrants.svg"},
         [&](Renderer&, const auto& id) {
             // The two layers account for the two screens saved, one each. The first sticks out by
             // 8 pixels on each side, and only what is on the screen counts.
             return std::vector{pixel_quad(id[0], 0, 0, 64, 64), pixel_quad(id[1], -8, -8, 80, 80),
                                solid(0, 0, 64, 64, {1, 0, 0, 0.3f}),
                                pixel_quad(id[2], 0, 0, 16, 16)};
         },
         2},
        // Untinted and tinted pictures take different shaders under a wash.
        {"a translucent layer over a tinted picture and an untinted one",
         {"circle.svg", "quadrants.svg"},
         [&](Renderer&, const auto& id) {
             QuadDraw tinted = pixel_quad(id[1], 8, 8, 40, 40);
             tinted.tint = {0.9f, 0.5f, 0.2f, 0.7f};
             return std::vector{pixel_quad(id[0], 0, 0, 64, 64), tinted,
                                solid(0, 0, 64, 64, {0.1f, 0.05f, 0.2f, 0.5f})};
         },
         1},
        {"an opaque fade over everything",
         {"circle.svg", "quadrants.svg"},
         [&](Renderer&, const auto& id) {
             // Nothing below the fade shows, and the result is a single colour, so even the fade
             // itself must cost no fill.
             return std::vector{pixel_quad(id[0], 0, 0, 64, 64), pixel_quad(id[1], 0, 0, 32, 16),
                                solid(0, 0, 64, 64, {0.2f, 0.1f, 0.3f, 1})};
         },
         -1}, // all of it
        {"a picture cut by a mask over an opaque cover",
         {"circle.svg", "quadrants.svg"},
         [&](Renderer& renderer, const auto& id) {
             // The set is made here because `draw` calls this after begin_frame, with the renderer
             // that will use it. A set made earlier, or by the other renderer, would not be valid.
             const QuadDraw mask = pixel_quad(id[0], 0, 0, 64, 64);
             QuadDraw cut = pixel_quad(id[1], 0, 0, 64, 64);
             cut.mask = MaskMode::Inside;
             cut.masks = renderer.add_masks(std::span(&mask, 1));
             return std::vector{solid(0, 0, 64, 64, white), cut};
         },
         1},
        // Drawn without blending only where every pixel it draws is opaque.
        {"a round picture so large that only its opaque middle shows, pictures over it",
         {"quadrants.svg", "circle.svg"},
         [&](Renderer&, const auto& id) {
             // At 192 pixels the circle has a radius of 48. The screen's corners are about 45.3
             // from its middle, so the screen lies wholly in its opaque part.
             return std::vector{pixel_quad(id[1], -64, -64, 192, 192),
                                pixel_quad(id[0], 0, 0, 32, 32), pixel_quad(id[1], 0, 0, 64, 64)};
         },
         0},
        {"a turned picture partly under a cover is drawn whole",
         {"quadrants.svg"},
         [&](Renderer&, const auto& id) {
             // Turned by 45 degrees, the square reaches about 28 pixels above and below the
             // middle, so the cover hides its lower half. Nothing is saved, since only upright
             // quads are cut back.
             QuadDraw turned = pixel_quad(id[0], 0, 0, 40, 40);
             turned.pivot = {0.5f, 0.5f};
             turned.model = glm::scale(glm::rotate(glm::translate(Matrix4(1), Vector3(32, 32, 0)),
                                                   glm::radians(45.0f), Vector3(0, 0, 1)),
                                       Vector3(40, 40, 1));
             return std::vector{turned, solid(0, 0, 64, 32, white)};
         },
         0},
        // The bars outside the viewport keep the clear colour.
        {"a translucent layer over a letterboxed view",
         {"circle.svg"},
         [&](Renderer&, const auto& id) {
             // The layer fills the view but not the screen. Treating it as a full-screen wash
             // would also tint the bars above and below, so nothing may be saved here.
             return std::vector{pixel_quad(id[0], 0, 0, 64, 64),
                                solid(0, 0, 64, 64, {0, 0, 1, 0.5f})};
         },
         0,
         {0, 16, kSize, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Draws the case with one renderer and returns its pixels and fill. Sprites are loaded per
        // renderer, since an id is only good for the one that gave it, and the viewport is set
        // after begin_frame.
        auto draw = [&](Renderer& renderer) {
            std::vector<SpriteId> ids;
            for (const char* sprite : c.sprites) {
                ids.push_back(renderer.load_sprite(sprite));
            }
            renderer.begin_frame({0, 0, 0, 1});
            renderer.set_viewport(c.viewport);
            renderer.set_view_projection(ortho_pixels(kSize, kSize));
            for (const QuadDraw& quad : c.quads(renderer, ids)) {
                renderer.draw_quad(quad);
            }
            renderer.end_frame();
            return std::pair{renderer.read_pixels(), renderer.stats().fill};
        };
        const auto [all, all_fill] = draw(*every_quad);
        const auto [shown, shown_fill] = draw(*renderer_);
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // `differing` goes up for each pixel that does not match, because the increment
                // runs only after close_to has failed. Only the first three are reported, so a
                // wrong frame does not flood the log.
                if (!close_to(pixel_at(shown, x, y), pixel_at(all, x, y)) && differing++ < 3) {
                    ADD_FAILURE() << "at " << x << "," << y << ": "
                                  << ::testing::PrintToString(pixel_at(shown, x, y))
                                  << " instead of "
                                  << ::testing::PrintToString(pixel_at(all, x, y));
                }
            }
        }
        EXPECT_EQ(differing, 0);
        // One pixel is about 0.00024 of a screen, so the tolerance lets four pixels pass but not
        // five.
        EXPECT_NEAR(all_fill - shown_fill, c.saved < 0 ? all_fill : c.saved, 1e-3f);
    }
}

} // namespace
} // namespace platform::render::testing
