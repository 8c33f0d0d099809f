#include "platform/render/renderer.h"

#include <gtest/gtest.h>

namespace platform::render {
namespace {

TEST(LetterboxViewport, KeepsTheAspectCentredInsideTheDrawable) {
    struct Case {
        int width, height;
        float aspect;
        ViewportRect expected;
    };
    const Case cases[] = {
        {1280, 720, 16.0f / 9.0f, {0, 0, 1280, 720}}, // same shape: no bars
        {1000, 500, 1.0f, {250, 0, 500, 500}},        // wider window: bars left and right
        {500, 1000, 1.0f, {0, 250, 500, 500}},        // taller window: bars top and bottom
        {1920, 1200, 16.0f / 9.0f, {0, 60, 1920, 1080}},
        {801, 600, 4.0f / 3.0f, {0, 0, 800, 600}}, // odd pixel left over goes to the right
        {0, 600, 1.0f, {0, 0, 0, 600}},            // minimised window
        {640, 480, 0.0f, {0, 0, 640, 480}},        // no aspect: whole drawable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " @ " << c.aspect);
        const ViewportRect got = letterbox_viewport(c.width, c.height, c.aspect);
        EXPECT_EQ(got, c.expected)
            << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

TEST(HeadlessDisplay, HasTheRequestedDrawableSize) {
    const auto display = Display::create({.width = 96, .height = 48, .headless = true});
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->headless());
    EXPECT_EQ(display->drawable_width(), 96);
    EXPECT_EQ(display->drawable_height(), 48);
}

} // namespace
} // namespace platform::render
