/*
 * Checks that a seed fixes the sequence of draws and that draws keep to their ranges: value() lies
 * in [0, 1), and a whole-number range leaves out its upper end unless it is empty.
 */
#include "platform/engine/random.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform {
namespace {

TEST(Random, TheSameSeedGivesTheSameDraws) {
    Random a;
    Random b;
    a.seed(42);
    b.seed(42);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(a.bits(), b.bits());
    }
    a.seed(43);
    // Seeding again restarts the sequence, although b is already 100 draws into it.
    b.seed(42);
    std::vector<std::uint32_t> other, same;
    for (int i = 0; i < 8; ++i) {
        other.push_back(a.bits());
        same.push_back(b.bits());
    }
    EXPECT_NE(other, same);
}

TEST(Random, DrawsStayInTheirRanges) {
    Random r;
    r.seed(7);
    bool saw_min = false, saw_last = false;
    for (int i = 0; i < 1000; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const int n = r.range(-2, 3);
        ASSERT_GE(n, -2);
        ASSERT_LT(n, 3);
        saw_min = saw_min || n == -2;
        saw_last = saw_last || n == 2;
        // The bounds are given in reverse order, and the draw still has to lie between them.
        const float f = r.range(0.3f, 0.2f);
        ASSERT_LE(f, 0.3f);
        ASSERT_GE(f, 0.2f);
    }
    EXPECT_TRUE(saw_min && saw_last) << "both ends of a whole-number range come up";
    EXPECT_EQ(r.range(5, 5), 5) << "an empty range gives its minimum";
}

} // namespace
} // namespace platform
