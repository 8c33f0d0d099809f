/*
 * Runs every curve in one table through the same checks of end values, name lookup, overall shape
 * and direction, and compares the clamped ease with the unclamped curve_value. The table row
 * supplies the curve, its name and its expected shape, and the name's prefix selects the direction
 * check. A few plain tests add rejected names and worked values beyond the ends.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace platform::tween {
namespace {

// Monotonic never falls and stays within 0 to 1, Overshoots leaves that range, and Bounces stays
// within it but falls back on the way.
enum class Shape { Monotonic, Overshoots, Bounces };

struct Curve {
    Ease ease;
    const char* name;
    Shape shape;
};

// GoogleTest finds this by argument-dependent lookup and prints the curve's name in failures
// instead of its raw bytes.
void PrintTo(const Curve& curve, std::ostream* out) {
    *out << curve.name;
}

// A name here serves three purposes: the lookup key, the test's suffix, which must be unique, and
// the source of the in, out or inOut prefix.
const Curve kCurves[] = {
    {Ease::Linear, "linear", Shape::Monotonic},
    {Ease::InSine, "inSine", Shape::Monotonic},
    {Ease::OutSine, "outSine", Shape::Monotonic},
    {Ease::InOutSine, "inOutSine", Shape::Monotonic},
    {Ease::InQuad, "inQuad", Shape::Monotonic},
    {Ease::OutQuad, "outQuad", Shape::Monotonic},
    {Ease::InOutQuad, "inOutQuad", Shape::Monotonic},
    {Ease::InCubic, "inCubic", Shape::Monotonic},
    {Ease::OutCubic, "outCubic", Shape::Monotonic},
    {Ease::InOutCubic, "inOutCubic", Shape::Monotonic},
    {Ease::InQuart, "inQuart", Shape::Monotonic},
    {Ease::OutQuart, "outQuart", Shape::Monotonic},
    {Ease::InOutQuart, "inOutQuart", Shape::Monotonic},
    {Ease::InQuint, "inQuint", Shape::Monotonic},
    {Ease::OutQuint, "outQuint", Shape::Monotonic},
    {Ease::InOutQuint, "inOutQuint", Shape::Monotonic},
    {Ease::InExpo, "inExpo", Shape::Monotonic},
    {Ease::OutExpo, "outExpo", Shape::Monotonic},
    {Ease::InOutExpo, "inOutExpo", Shape::Monotonic},
    {Ease::InCirc, "inCirc", Shape::Monotonic},
    {Ease::OutCirc, "outCirc", Shape::Monotonic},
    {Ease::InOutCirc, "inOutCirc", Shape::Monotonic},
    {Ease::InBack, "inBack", Shape::Overshoots},
    {Ease::OutBack, "outBack", Shape::Overshoots},
    {Ease::InOutBack, "inOutBack", Shape::Overshoots},
    {Ease::InElastic, "inElastic", Shape::Overshoots},
    {Ease::OutElastic, "outElastic", Shape::Overshoots},
    {Ease::InOutElastic, "inOutElastic", Shape::Overshoots},
    {Ease::InBounce, "inBounce", Shape::Bounces},
    {Ease::OutBounce, "outBounce", Shape::Bounces},
    {Ease::InOutBounce, "inOutBounce", Shape::Bounces},
};

class EaseCurve : public ::testing::TestWithParam<Curve> {};

TEST_P(EaseCurve, StartsAtExactlyZeroAndEndsAtExactlyOne) {
    const Curve& c = GetParam();
    // Exact equality matters for curves whose plain formula misses its end: 2^(10(t - 1)) gives
    // about 0.001 at t = 0. Times outside 0 to 1 take the value of the nearer end.
    EXPECT_EQ(ease(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(ease(c.ease, 1.0f), 1.0f);
    EXPECT_EQ(ease(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(ease(c.ease, 1.5f), 1.0f);
}

TEST_P(EaseCurve, IsFoundByItsDataFileName) {
    EXPECT_EQ(ease_from_name(GetParam().name), GetParam().ease);
}

TEST_P(EaseCurve, HasTheShapeOfItsFamily) {
    const Curve& c = GetParam();
    bool monotonic = true;
    bool within = true;
    float previous = 0;
    for (int i = 1; i <= 1000; ++i) {
        const float v = ease(c.ease, static_cast<float>(i) / 1000);
        // The small tolerance keeps float rounding between neighbouring samples from counting as a
        // fall.
        monotonic = monotonic && v >= previous - 1e-6f;
        within = within && v >= -1e-6f && v <= 1 + 1e-6f;
        previous = v;
    }
    switch (c.shape) {
    case Shape::Monotonic:
        EXPECT_TRUE(monotonic && within);
        break;
    case Shape::Overshoots:
        EXPECT_FALSE(within);
        break;
    case Shape::Bounces:
        EXPECT_TRUE(within);
        EXPECT_FALSE(monotonic);
        break;
    }
}

TEST_P(EaseCurve, InIsSlowFirstOutIsFastFirstInOutIsHalfwayAtHalfTime) {
    const Curve& c = GetParam();
    const std::string name = c.name;
    const float early = ease(c.ease, 0.25f);
    // Must come before the "in" test, since "inOut" also starts with "in".
    if (name.starts_with("inOut")) {
        EXPECT_NEAR(ease(c.ease, 0.5f), 0.5f, 1e-5f);
    } else if (name.starts_with("in")) {
        // A quarter of the way in, linear gives 0.25; inQuad gives 0.0625, behind it, and outQuad
        // 0.4375, ahead of it.
        EXPECT_LT(early, 0.25f);
    } else if (name.starts_with("out")) {
        EXPECT_GT(early, 0.25f);
    } else {
        EXPECT_FLOAT_EQ(early, 0.25f);
    }
}

INSTANTIATE_TEST_SUITE_P(Ease, EaseCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseName, UnknownOrDifferentlySpelledNamesAreNotCurves) {
    // Lookup is exact in case, prefix and length, and a miss returns an empty optional instead of
    // a default curve.
    for (const char* name : {"", "InQuad", "quad", "in_quad", "inoutquad", "inOutQuads", "out"}) {
        EXPECT_EQ(ease_from_name(name), std::nullopt) << name;
    }
}

} // namespace
} // namespace platform::tween

namespace platform::tween {
namespace {

// Joins the same suite, so it also runs for each row of the table even though it follows the
// instantiation.
TEST_P(EaseCurve, CurveValueIsTheSameCurveUnclampedInsideAndBeyondItsEnds) {
    const Curve& c = GetParam();
    for (float t : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        EXPECT_EQ(curve_value(c.ease, t), ease(c.ease, t)) << t;
    }
    EXPECT_EQ(curve_value(c.ease, 0), 0.0f);
    EXPECT_EQ(curve_value(c.ease, 1), 1.0f);
}

TEST(CurveValue, RunsPastTheEndAlongTheFormula) {
    EXPECT_FLOAT_EQ(curve_value(Ease::Linear, 1.25f), 1.25f);
    EXPECT_FLOAT_EQ(curve_value(Ease::InQuad, 1.5f), 2.25f);
    // Squaring -0.5 gives 0.25, where ease would clamp the time and return 0.
    EXPECT_FLOAT_EQ(curve_value(Ease::InQuad, -0.5f), 0.25f);
}

} // namespace
} // namespace platform::tween
