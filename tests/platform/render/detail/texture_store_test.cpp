#include "platform/render/detail/texture_store.h"

#include <gtest/gtest.h>

namespace platform::render::detail {
namespace {

// Premultiplied pixels of these alphas (grey of the same value), for 4 x 4 coverage cases.
std::vector<std::uint8_t> pixels(std::initializer_list<std::uint8_t> alphas) {
    std::vector<std::uint8_t> rgba;
    for (const std::uint8_t a : alphas) {
        rgba.insert(rgba.end(), {a, a, a, a});
    }
    return rgba;
}

void expect_rect(const UvRect& actual, const UvRect& expected, const char* name) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << name;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << name;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << name;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << name;
}

TEST(SizeBucket, RoundsUpToTheNextOfSixStepsPerDoublingWithinLimits) {
    struct Case {
        float needed_px;
        int bucket;
    };
    const Case cases[] = {{0, 16},      {-5, 16},    {3, 16},     {16, 16},     {16.2f, 16},
                          {16.5f, 18},  {18, 18},    {18.3f, 21}, {32, 32},     {32.001f, 32},
                          {33, 36},     {40, 41},    {41, 41},    {1000, 1024}, {1280, 1291},
                          {2048, 2048}, {9000, 2048}};
    for (const Case& c : cases) {
        EXPECT_EQ(size_bucket(c.needed_px), c.bucket) << c.needed_px;
    }
}

TEST(SizeBucket, NeverMuchLargerThanWhatIsDrawn) {
    for (float needed = 17; needed < 2048; needed += 0.7f) {
        const int bucket = size_bucket(needed);
        ASSERT_GE(bucket + 0.25f, needed);
        ASSERT_LE(bucket, needed * 1.17f) << needed;
    }
}

TEST(Coverage, KeepsWhatShowsWithAOneTexelBorderAndTellsOpaqueFromNot) {
    // 4 x 4 pixels, alpha only (stride 16, alpha at byte 3).
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rgba;
        UvRect content;
        bool opaque;
    };
    const Case cases[] = {
        {"all opaque",
         pixels({255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}),
         {0, 0, 1, 1},
         true},
        {"one dot in the top-left corner",
         pixels({9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0.5f, 0.5f, 0.5f},
         false},
        {"one dot at the bottom right, rows from the top",
         pixels({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
         {0.5f, 0, 0.5f, 0.5f},
         false},
        {"nothing shows",
         pixels({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         {0, 0, 0, 0},
         false},
    };
    for (const Case& c : cases) {
        const Coverage coverage = measure_coverage(c.rgba.data(), 4, 4, 16, 3);
        expect_rect(coverage.content, c.content, c.name);
        EXPECT_EQ(coverage.opaque, c.opaque) << c.name;
    }
}

TEST(Coverage, FindsTheLargestRectangleThatDrawsOpaqueOnceFiltered) {
    // 4 x 4 alphas, rows from the top; o = opaque, h = half, _ = clear.
    constexpr std::uint8_t o = 255, h = 128, _ = 0;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> rgba;
        UvRect opaque_part; // origin bottom-left
    };
    const Case cases[] = {
        {"all opaque", pixels({o, o, o, o, o, o, o, o, o, o, o, o, o, o, o, o}), {0, 0, 1, 1}},
        // Half a texel in from the clear ones around it.
        {"an opaque block inside",
         pixels({_, _, _, _, _, o, o, _, _, o, o, _, _, _, _, _}),
         {1.5f / 4, 1.5f / 4, 1.0f / 4, 1.0f / 4}},
        // The picture's own edges repeat outwards, so the rectangle reaches them.
        {"two opaque columns at the left edge",
         pixels({o, o, h, h, o, o, h, h, o, o, h, h, o, o, h, h}),
         {0, 0, 1.5f / 4, 1}},
        {"the larger of two: the bottom rows over the right column",
         pixels({h, h, h, o, h, h, h, o, o, o, o, o, o, o, o, o}),
         {0, 0, 1, 1.5f / 4}},
        {"nothing opaque", pixels({h, h, h, h, h, h, h, h, h, h, h, h, h, h, h, h}), {0, 0, 0, 0}},
        {"opaque texels too thin to draw opaque between others",
         pixels({h, h, h, h, h, o, h, h, h, h, h, h, h, h, h, h}),
         {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Coverage coverage = measure_coverage(c.rgba.data(), 4, 4, 16, 3);
        expect_rect(coverage.opaque_part, c.opaque_part, c.name);
    }
}

} // namespace
} // namespace platform::render::detail
