#include "platform/render/detail/texture_store.h"

#include <gtest/gtest.h>

namespace platform::render::detail {
namespace {

TEST(SizeBucket, RoundsUpToAPowerOfTwoWithinLimits) {
    struct Case {
        float needed_px;
        int bucket;
    };
    const Case cases[] = {{0, 16},     {-5, 16},     {3, 16},      {16, 16},
                          {16.2f, 16}, {16.5f, 32},  {32, 32},     {32.001f, 32},
                          {33, 64},    {1000, 1024}, {2048, 2048}, {9000, 2048}};
    for (const Case& c : cases) {
        EXPECT_EQ(size_bucket(c.needed_px), c.bucket) << c.needed_px;
    }
}

} // namespace
} // namespace platform::render::detail
