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

// A large picture is measured on cells of several texels: the rectangle found is still all
// opaque, and short of the exact one by less than a cell on each side; its outline is exact.
TEST(Coverage, ALargePictureFindsItsOpaqueRectangleWithinACell) {
    constexpr int width = 1024, height = 512;                      // cells of 4 texels
    constexpr int left = 101, top = 50, right = 701, bottom = 450; // opaque [left, right)
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4, 0);
    const auto alpha = [&](int x, int y) -> std::uint8_t& {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    };
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            alpha(x, y) = 255;
        }
    }
    alpha(right + 50, bottom + 20) = 3; // a faint dot outside it widens the outline only
    const Coverage coverage = measure_coverage(rgba.data(), width, height, width * 4, 3);

    const float w = width, h = height;
    const float x0 = coverage.opaque_part.x * w;
    const float x1 = (coverage.opaque_part.x + coverage.opaque_part.width) * w;
    const float y1 = (1 - coverage.opaque_part.y) * h; // rows from the top
    const float y0 = y1 - coverage.opaque_part.height * h;
    EXPECT_GE(x0, left + 0.5f);
    EXPECT_LE(x1, right - 0.5f);
    EXPECT_GE(y0, top + 0.5f);
    EXPECT_LE(y1, bottom - 0.5f);
    EXPECT_LT(x0, left + 0.5f + 4);
    EXPECT_GT(x1, right - 0.5f - 4);
    EXPECT_LT(y0, top + 0.5f + 4);
    EXPECT_GT(y1, bottom - 0.5f - 4);
    expect_rect(coverage.content,
                {(left - 1) / w, 1 - (bottom + 20 + 2) / h, (right + 50 + 2 - (left - 1)) / w,
                 (bottom + 20 + 2 - (top - 1)) / h},
                "outline");
    EXPECT_FALSE(coverage.opaque);
}

} // namespace
} // namespace platform::render::detail
