/*
 * Checks that spline_point passes through its points, reaches each one at its share of the path's
 * length, stays continuous, and copes with paths of zero, one or two equal points. Three of the
 * cases share kPath, whose straight segments are 1, 3, 0, 5 and 3 long, 12 in total.
 */
#include "platform/engine/log.h"
#include "platform/tween/tween.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform::tween {
namespace {

void expect_near(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Unevenly spaced, turning in all three axes, with one point repeated.
const std::vector<Vector3> kPath = {
    {0, 0, 0}, {1, 0, 0}, {1, 3, 0}, {1, 3, 0}, {-2, 3, 4}, {-2, 0, 4},
};

// Values of t outside 0 to 1 clamp to the ends, and the comparison is exact, with no tolerance for
// rounding.
TEST(TweenSpline, EndsExactlyOnTheFirstAndLastPoints) {
    EXPECT_EQ(spline_point(kPath, 0), kPath.front());
    EXPECT_EQ(spline_point(kPath, 1), kPath.back());
    EXPECT_EQ(spline_point(kPath, -1), kPath.front());
    EXPECT_EQ(spline_point(kPath, 2), kPath.back());
}

TEST(TweenSpline, PassesThroughEveryPointAtItsShareOfThePathLength) {
    float total = 0;
    for (std::size_t i = 1; i < kPath.size(); ++i) {
        total += glm::distance(kPath[i - 1], kPath[i]);
    }
    // The points fall at t = 0, 1/12, 4/12, 4/12, 9/12 and 1. The repeated point adds no length,
    // so both copies are expected at the same t.
    float along = 0;
    for (std::size_t i = 0; i < kPath.size(); ++i) {
        if (i > 0) {
            along += glm::distance(kPath[i - 1], kPath[i]);
        }
        SCOPED_TRACE(i);
        expect_near(spline_point(kPath, along / total), kPath[i]);
    }
}

TEST(TweenSpline, CurveIsContinuousAndFinite) {
    Vector3 previous = spline_point(kPath, 0);
    // 2000 steps along a length of 12 average about 0.006 each, so the limit of 0.05 leaves room
    // for the curve to swing wide but still catches a jump.
    for (int i = 1; i <= 2000; ++i) {
        const Vector3 p = spline_point(kPath, static_cast<float>(i) / 2000);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
        ASSERT_LT(glm::distance(p, previous), 0.05f) << i;
        previous = p;
    }
}

TEST(TweenSpline, EvenlySpacedPointsOnALineGiveTheStraightLine) {
    const std::vector<Vector3> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    for (float t : {0.1f, 0.3f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        expect_near(spline_point(line, t), Vector3(3 * t, 3 * t, 0));
    }
}

TEST(TweenSpline, DegeneratePathsGiveAUsablePoint) {
    std::vector<std::string> errors;
    set_log_sink([&](LogLevel, std::string_view, std::string_view m) { errors.emplace_back(m); });
    EXPECT_EQ(spline_point({}, 0.5f), Vector3(0));
    // The sink writes to the local errors by reference, so it is detached before that vector goes
    // out of scope.
    set_log_sink({});
    EXPECT_EQ(errors.size(), 1u);

    const std::vector<Vector3> one = {{1, 2, 3}};
    EXPECT_EQ(spline_point(one, 0.5f), one[0]);
    const std::vector<Vector3> same = {{1, 2, 3}, {1, 2, 3}};
    EXPECT_EQ(spline_point(same, 0.5f), same[0]);
}

} // namespace
} // namespace platform::tween
