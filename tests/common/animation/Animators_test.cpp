/*
 * Checks the animation helpers at two levels. Value sequences are stepped by hand: Clock advances
 * a bare time source, Drain steps a sequence once per frame and gathers its values, and the tests
 * compare them with values worked out beforehand. Routine combinators run in a TestWorld instead,
 * where Host writes events with their frame numbers into a journal. Between the two, a
 * parameterised test checks the ease curves against a table of points. Both levels rely on a fixed
 * frame delta, since the expected values and frame numbers follow from it.
 */
#include "common/animation/Animators.h"
#include "test_world.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Common;
using platform::Color;
using platform::Routine;
using platform::Vector3;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;
using testing_support::TestWorld;

namespace {

// A clock for value sequences: each frame() advances it by a fixed delta (at most 1/3 s).
struct Clock {
    explicit Clock(double delta) { time.set_fixed_frame_delta(delta); }
    void frame() { time.begin_frame(); }
    platform::Time time;
};

// Steps `seq` once per frame until it finishes, collecting every value produced.
template <class T> std::vector<T> Drain(Clock& clock, ValueSequence<T>& seq, int limit = 1000) {
    std::vector<T> values;
    for (int i = 0; i < limit; ++i) {
        // The frame comes before the step, so the first value already contains one delta: with
        // frames of 0.3 s the first value belongs to 0.3 s, not to 0.
        clock.frame();
        if (!seq.Step()) {
            return values;
        }
        values.push_back(seq.Current());
    }
    // ADD_FAILURE does not leave the function, so the values gathered so far are still returned.
    ADD_FAILURE() << "the sequence did not finish within " << limit << " steps";
    return values;
}

TEST(AnimateNumber, OvershootsByUpToOneFrameThenLandsOnTheEnd) {
    struct Case {
        double delta;
        std::vector<float> expected;
    };
    // From 0 to 10 over 1 s. Frames of 0.3 s reach 0.3, 0.6, 0.9 and 1.2 s, so 12 comes before the
    // exact 10. With 0.25 s the time hits 1 s exactly, which still counts as inside, so 10 appears
    // both before and after 12.5.
    const Case cases[] = {
        {0.3, {3, 6, 9, 12, 10}},
        {0.25, {2.5f, 5, 7.5f, 10, 12.5f, 10}},
    };
    for (const Case& c : cases) {
        Clock clock(c.delta);
        auto seq = Animators::AnimateNumber(clock.time, 0, 10, 1);
        EXPECT_THAT(Drain(clock, *seq), Pointwise(FloatNear(1e-4f), c.expected)) << c.delta;
        EXPECT_FALSE(seq->Step()) << "a finished sequence stays finished";
    }
}

TEST(AnimateNumber, ZeroDurationGivesTheEndAtOnceAndFinishesNext) {
    Clock clock(0.1);
    // The start of 0.4 is not produced: without a duration the first step goes straight to the end
    // value.
    auto seq = Animators::AnimateNumber(clock.time, 0.4f, 0, 0);
    EXPECT_THAT(Drain(clock, *seq), ElementsAre(0.0f));
}

TEST(AnimateNumber, EasedValuesFollowTheCurve) {
    Clock clock(0.25);
    // The ease receives the share of time unclamped, so the frame at 1.25 s gives 1.25 * 1.25 *
    // 100 = 156.25 before the final 100.
    auto seq = Animators::AnimateNumber(clock.time, 0, 100, 1, Animators::easeInQuad);
    EXPECT_THAT(
        Drain(clock, *seq),
        Pointwise(FloatNear(1e-3f), std::vector<float>{6.25f, 25, 56.25f, 100, 156.25f, 100}));
}

TEST(AnimateNumber, FrozenTimeRepeatsTheSameValueAndNeverEnds) {
    Clock clock(0.1);
    // A time scale of 0 makes the frame deltas 0, so the share of time stays at 0. Drain would run
    // into its limit here, hence the loop of its own.
    clock.time.set_time_scale(0);
    auto seq = Animators::AnimateNumber(clock.time, 0, 10, 1);
    for (int i = 0; i < 50; ++i) {
        clock.frame();
        ASSERT_TRUE(seq->Step());
        EXPECT_EQ(seq->Current(), 0.0f);
    }
}

TEST(AnimateNumber, CannotBeReset) {
    Clock clock(0.1);
    auto seq = Animators::AnimateNumber(clock.time, 0, 1, 1);
    EXPECT_THROW(seq->Reset(), std::logic_error);
}

TEST(AnimateColor, StaysBetweenTheColoursWhileFadeOvershoots) {
    Clock clock(0.1);
    const Color from{0, 0, 0, 0};
    const Color to{1, 1, 1, 1};
    // easeOutBack rises above 1 before it settles, which shows the difference: AnimateColor keeps
    // the channels within the two colours, while AnimateColorA lets the alpha go past its target.
    auto color = Animators::AnimateColor(clock.time, from, to, 1, Animators::easeOutBack);
    for (const Color& c : Drain(clock, *color)) {
        EXPECT_GE(c.r, 0.0f);
        EXPECT_LE(c.r, 1.0f);
        EXPECT_LE(c.a, 1.0f);
    }
    auto fade = Animators::AnimateColorA(clock.time, Color{0.2f, 0.4f, 0.6f, 0}, 1, 1,
                                         Animators::easeOutBack);
    const auto values = Drain(clock, *fade);
    float highest = 0;
    for (const Color& c : values) {
        highest = std::max(highest, c.a);
        EXPECT_EQ(c.r, 0.2f);
        EXPECT_EQ(c.b, 0.6f);
    }
    EXPECT_GT(highest, 1.0f);
    EXPECT_EQ(values.back(), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST(AnimateFade, OutEndsAtZeroAlphaAndInAtOne) {
    Clock clock(0.3);
    // The alpha of 0.5 must not show in either final value; only red, green and blue are kept.
    const Color red{1, 0, 0, 0.5f};
    auto out = Animators::AnimateFadeOut(clock.time, red, 1);
    EXPECT_EQ(Drain(clock, *out).back(), (Color{1, 0, 0, 0}));
    auto in = Animators::AnimateFadeIn(clock.time, red, 1, Animators::easeInSine);
    EXPECT_EQ(Drain(clock, *in).back(), (Color{1, 0, 0, 1}));
}

TEST(Jump, HopsPeakMidHopAndKeepZUntilTheEnd) {
    // 20 frames of 0.05 s over 1 s: u = 0.25, 0.5 and 0.75 fall on frames 5, 10 and 15.
    Clock clock(0.05);
    const Vector3 from{0, 0, 3};
    const Vector3 to{4, 0, 7};
    // Two hops in 1 s take 0.5 s each, so the height of 2 is reached at 0.25 s and 0.75 s and the
    // ground at 0.5 s, where x is halfway at 2. Frame 5 is values[4], as the list starts at index
    // 0.
    auto seq = Animators::Jump(clock.time, from, to, 2, 2, 1);
    const auto values = Drain(clock, *seq);
    ASSERT_GE(values.size(), 20u);
    EXPECT_NEAR(values[4].y, 2, 1e-3f);
    EXPECT_NEAR(values[9].y, 0, 1e-3f);
    EXPECT_NEAR(values[14].y, 2, 1e-3f);
    EXPECT_NEAR(values[9].x, 2, 1e-3f);
    // The last value is left out: z stays at the start's 3 during the flight and changes to 7 only
    // with the exact end point.
    for (std::size_t i = 0; i + 1 < values.size(); ++i) {
        EXPECT_EQ(values[i].z, 3);
    }
    EXPECT_EQ(values.back(), to);
}

TEST(ShakePoint, StaysInTheXYPlaneAndEndsWithoutAFinalValue) {
    Clock clock(0.125);
    // 0.125 is exact in binary, so the eighth frame lands on 1 s without rounding and still counts
    // as inside. The ninth, at 1.125 s, gives the last value. The z of 5 in the given point is not
    // carried over.
    auto seq = Animators::ShakePoint(clock.time, Vector3{1, 2, 5}, 3, 0.5f, 1);
    const auto values = Drain(clock, *seq);
    EXPECT_EQ(values.size(), 9u) << "8 regular values and the one past the end, no final one";
    for (const Vector3& v : values) {
        EXPECT_EQ(v.z, 0);
    }
}

TEST(JumpBallistics, ReachesTheApexHeightAndNeverFinishes) {
    Clock clock(0.001);
    auto seq = Animators::JumpBallistics(clock.time, Vector3{0, 0, 1}, Vector3{1, 2, 0}, 1);
    float highest = 0;
    // 3000 frames of 0.001 s are 3 s, and the sequence must still be producing values after them,
    // so a caller has to stop it. The small delta puts a sample close enough to the top for the
    // tolerance of 0.01.
    for (int i = 0; i < 3000; ++i) {
        clock.frame();
        ASSERT_TRUE(seq->Step());
        highest = std::max(highest, seq->Current().y);
        EXPECT_EQ(seq->Current().z, 1);
    }
    EXPECT_NEAR(highest, 2, 1e-2f);
}

TEST(QuadraticBezier, PassesNearTheControlPointAndEndsOnTheEnd) {
    // At one half the weights are 1/4, 1/2 and 1/4: x is 0.5 * 1 + 0.25 * 2 = 1 and y is 0.5 * 2 =
    // 1. The curve is pulled towards the control point but does not go through it.
    EXPECT_EQ(Animators::bezierQuadratic({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f),
              (Vector3{1, 1, 0}));
    Clock clock(0.1);
    auto seq = Animators::QuadraticBezier(clock.time, {0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 1,
                                          Animators::easeOutQuad);
    EXPECT_EQ(Drain(clock, *seq).back(), (Vector3{2, 0, 0}));
}

TEST(Limiter, ClampsOnlyOncePastOnBothAxes) {
    // The order of the two points gives each axis its direction: past means above 10 on x and
    // below -10 on y. Both must be passed before either is clamped, and z is left as it is.
    auto limit = Animators::Limiter(Vector3{0, 0, 0}, Vector3{10, -10, 0});
    EXPECT_EQ(limit({12, -5, 1}), (Vector3{12, -5, 1})) << "past on x only";
    EXPECT_EQ(limit({12, -11, 1}), (Vector3{10, -10, 1}));
    // For single numbers the order of the ends also sets the direction: the first caps at 5, the
    // second stops at 0 on the way down.
    auto up = Animators::Limiter(0.0f, 5.0f);
    auto down = Animators::Limiter(5.0f, 0.0f);
    EXPECT_EQ(up(7), 5);
    EXPECT_EQ(up(3), 3);
    EXPECT_EQ(down(-2), 0);
    EXPECT_EQ(down(2), 2);
}

TEST(ShakeAnim, IsZeroAtBothEndsAndDamped) {
    auto shake = Animators::ShakeAnim(2, 1);
    EXPECT_NEAR(shake(0), 0, 1e-6f);
    EXPECT_NEAR(shake(1), 0, 1e-6f);
    // The expected 0.875 is 1 - 0.125: the wave is at its full height of 1 here, reduced by the
    // share of time already passed.
    EXPECT_NEAR(shake(0.125f), 0.875f, 1e-5f);
}

TEST(RunInSequnceOfValues, YieldsEveryValueOfEachInTurn) {
    Clock clock(0.25);
    std::vector<FloatSequence> parts;
    parts.push_back(Animators::AnimateNumber(clock.time, 0, 1, 1));
    // This part has no duration, so it gives just its end, 11, in the frame right after the first
    // part's final 1.
    parts.push_back(Animators::AnimateNumber(clock.time, 10, 11, 0));
    auto seq = Animators::RunInSequnce(std::move(parts));
    EXPECT_THAT(Drain(clock, *seq), ElementsAre(0.25f, 0.5f, 0.75f, 1, 1.25f, 1, 11));
}

// ---- Eases ----

struct EasePoint {
    const char* name;
    float (*ease)(float);
    float at;
    float expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of EasePoint. Without it a failing case would be printed as raw bytes.
void PrintTo(const EasePoint& p, std::ostream* out) {
    *out << p.name << "(" << p.at << ")";
}

class EaseValue : public testing::TestWithParam<EasePoint> {};

TEST_P(EaseValue, HasItsKnownValue) {
    const EasePoint& p = GetParam();
    EXPECT_NEAR(p.ease(p.at), p.expected, 1e-5f);
}

// Every curve at its two ends and its midpoint, plus the points where a curve's formula
// changes or pins a value.
const EasePoint kEasePoints[] = {
    {"easeInQuad", Animators::easeInQuad, 0, 0},
    {"easeInQuad", Animators::easeInQuad, 0.5f, 0.25f},
    {"easeInQuad", Animators::easeInQuad, 1, 1},
    {"easeOutQuad", Animators::easeOutQuad, 0, 0},
    {"easeOutQuad", Animators::easeOutQuad, 0.5f, 0.75f},
    {"easeOutQuad", Animators::easeOutQuad, 1, 1},
    {"easeInCubic", Animators::easeInCubic, 0, 0},
    {"easeInCubic", Animators::easeInCubic, 0.5f, 0.125f},
    {"easeInCubic", Animators::easeInCubic, 1, 1},
    {"easeOutCubic", Animators::easeOutCubic, 0, 0},
    {"easeOutCubic", Animators::easeOutCubic, 0.5f, 0.875f},
    {"easeOutCubic", Animators::easeOutCubic, 1, 1},
    {"easeInOutCubic", Animators::easeInOutCubic, 0, 0},
    {"easeInOutCubic", Animators::easeInOutCubic, 0.25f, 0.0625f},
    {"easeInOutCubic", Animators::easeInOutCubic, 0.5f, 0.5f},
    {"easeInOutCubic", Animators::easeInOutCubic, 1, 1},
    {"easeInQuart", Animators::easeInQuart, 0, 0},
    {"easeInQuart", Animators::easeInQuart, 0.5f, 0.0625f},
    {"easeInQuart", Animators::easeInQuart, 1, 1},
    {"easeOutQuart", Animators::easeOutQuart, 0, 0},
    {"easeOutQuart", Animators::easeOutQuart, 0.5f, 0.9375f},
    {"easeOutQuart", Animators::easeOutQuart, 1, 1},
    {"easeInOutQuart", Animators::easeInOutQuart, 0, 0},
    {"easeInOutQuart", Animators::easeInOutQuart, 0.25f, 0.03125f},
    {"easeInOutQuart", Animators::easeInOutQuart, 0.5f, 0.5f},
    {"easeInOutQuart", Animators::easeInOutQuart, 1, 1},
    {"easeInQuint", Animators::easeInQuint, 0, 0},
    {"easeInQuint", Animators::easeInQuint, 0.5f, 0.03125f},
    {"easeInQuint", Animators::easeInQuint, 1, 1},
    {"easeOutQuint", Animators::easeOutQuint, 0, 0},
    {"easeOutQuint", Animators::easeOutQuint, 0.5f, 0.96875f},
    {"easeOutQuint", Animators::easeOutQuint, 1, 1},
    {"easeInOutQuint", Animators::easeInOutQuint, 0, 0},
    {"easeInOutQuint", Animators::easeInOutQuint, 0.25f, 0.015625f},
    {"easeInOutQuint", Animators::easeInOutQuint, 0.5f, 0.5f},
    {"easeInOutQuint", Animators::easeInOutQuint, 1, 1},
    {"easeInSine", Animators::easeInSine, 0, 0},
    {"easeInSine", Animators::easeInSine, 0.5f, 0.29289322f},
    {"easeInSine", Animators::easeInSine, 1, 1},
    {"easeOutSine", Animators::easeOutSine, 0, 0},
    {"easeOutSine", Animators::easeOutSine, 0.5f, 0.70710678f},
    {"easeOutSine", Animators::easeOutSine, 1, 1},
    {"easeInOutSine", Animators::easeInOutSine, 0, 0},
    {"easeInOutSine", Animators::easeInOutSine, 0.25f, 0.14644661f},
    {"easeInOutSine", Animators::easeInOutSine, 0.5f, 0.5f},
    {"easeInOutSine", Animators::easeInOutSine, 1, 1},
    {"easeInExpo", Animators::easeInExpo, 0, 0},
    {"easeInExpo", Animators::easeInExpo, 0.5f, 0.03125f},
    {"easeInExpo", Animators::easeInExpo, 1, 1},
    {"easeOutExpo", Animators::easeOutExpo, 0, 0},
    {"easeOutExpo", Animators::easeOutExpo, 0.5f, 0.96875f},
    {"easeOutExpo", Animators::easeOutExpo, 1, 1},
    {"easeInCirc", Animators::easeInCirc, 0, 0},
    {"easeInCirc", Animators::easeInCirc, 0.5f, 0.13397460f},
    {"easeInCirc", Animators::easeInCirc, 1, 1},
    {"easeOutCirc", Animators::easeOutCirc, 0, 0},
    {"easeOutCirc", Animators::easeOutCirc, 0.5f, 0.86602540f},
    {"easeOutCirc", Animators::easeOutCirc, 1, 1},
    {"easeInBack", Animators::easeInBack, 0, 0},
    {"easeInBack", Animators::easeInBack, 0.5f, -0.0876975f},
    {"easeInBack", Animators::easeInBack, 1, 1},
    {"easeOutBack", Animators::easeOutBack, 0, 0},
    {"easeOutBack", Animators::easeOutBack, 0.5f, 1.0876975f},
    {"easeOutBack", Animators::easeOutBack, 1, 1},
    {"easeOutBounce", Animators::easeOutBounce, 0, 0},
    {"easeOutBounce", Animators::easeOutBounce, 0.5f, 0.765625f},
    {"easeOutBounce", Animators::easeOutBounce, 1, 1},
    {"easeOutElastic", Animators::easeOutElastic, 0, 0},
    {"easeOutElastic", Animators::easeOutElastic, 0.5f, 1.015625f},
    {"easeOutElastic", Animators::easeOutElastic, 1, 1},
};

INSTANTIATE_TEST_SUITE_P(Animators, EaseValue, testing::ValuesIn(kEasePoints));

TEST(Ease, ExpoAndElasticEndsAreExactAndOtherCurvesRunPastTheirEnds) {
    // These comparisons are exact, while the table allows 1e-5. The power formula alone would give
    // 2^-10, about 0.001, for easeInExpo at 0, so that end has to be pinned.
    EXPECT_EQ(Animators::easeInExpo(0), 0.0f);
    EXPECT_EQ(Animators::easeOutExpo(1), 1.0f);
    EXPECT_EQ(Animators::easeOutElastic(0), 0.0f);
    EXPECT_EQ(Animators::easeOutElastic(1), 1.0f);
    EXPECT_EQ(Animators::easeOutBounce(1), 1.0f);
    // A last frame a little past the end overshoots along the curve instead of stopping at 1.
    EXPECT_NEAR(Animators::easeInQuad(1.2f), 1.44f, 1e-5f);
    // This curve turns back after 1: at 1.2 it gives 1 - 0.2 * 0.2 = 0.96.
    EXPECT_LT(Animators::easeOutQuad(1.2f), 1.0f);
}

// ---- Scheduler sequences ----

// Hosts the sequences under test and notes the frame of each event.
struct Host : platform::Behaviour {
    std::vector<std::string> journal;
    void mark(const std::string& what) {
        journal.push_back(what + "@" + std::to_string(world().frame()));
    }
    // Marks first and waits after, so n steps leave n marks on successive frames and the routine
    // ends one frame after the last mark. The name is taken by value because a reference could
    // dangle once the coroutine is suspended.
    Routine Frames(std::string name, int steps) {
        for (int i = 0; i < steps; ++i) {
            mark(name);
            co_await platform::next_frame();
        }
    }
    // The mark falls in the same frame in which inner ends, which makes the end of a combinator
    // visible in the journal.
    Routine Marked(std::string name, Routine inner) {
        co_await std::move(inner);
        mark(name);
    }
};

struct SequenceTest : testing::Test {
    SequenceTest() : world({"A"}, 0.02) {
        host = world->create_object("host").add_component<Host>();
        // A first frame, so that the frame delta is the fixed one from here on.
        world.frames(1);
    }
    // Runs frames until the routine ends; the number of frames it took.
    int RunToEnd(platform::RoutineHandle handle, int limit = 1000) {
        // A routine takes its first step inside start_routine, so one that does not wait is
        // already over here and the result is 0. The limit keeps an endless routine from hanging
        // the test.
        int frames = 0;
        while (world->is_running(handle) && frames < limit) {
            world.frames(1);
            ++frames;
        }
        return frames;
    }
    TestWorld world;
    Host* host = nullptr;
};

TEST_F(SequenceTest, WaitCountsFramesDownByTheDelta) {
    struct Case {
        float seconds;
        int frames;
    };
    // With frames of 0.02 s, 0.05 s is 2.5 frames and takes 3, and 0.19 s is 9.5 frames and takes
    // 10. Neither is a multiple of the delta, so rounding cannot shift the count by one.
    for (const Case c : {Case{0, 0}, Case{-1, 0}, Case{0.05f, 3}, Case{0.19f, 10}}) {
        const auto handle = host->start_routine(Animators::Wait(c.seconds));
        EXPECT_EQ(RunToEnd(handle), c.frames) << c.seconds;
    }
}

TEST_F(SequenceTest, InSequenceRunsOneAfterAnotherAndHonoursWaits) {
    std::vector<Routine> parts;
    parts.push_back(host->Frames("a", 2));
    parts.push_back(Animators::Wait(0.09f));
    parts.push_back(host->Frames("b", 1));
    const auto handle =
        host->start_routine(host->Marked("done", Animators::RunInSequnce(std::move(parts))));
    RunToEnd(handle);
    // The first part marks frames 1 and 2 and ends in 3. The wait starts there and needs 0.09 /
    // 0.02 = 4.5, so 5 frames, up to 8, where b starts at once. It ends in 9, and done follows in
    // that frame.
    EXPECT_THAT(host->journal, ElementsAre("a@1", "a@2", "b@8", "done@9"));
}

TEST_F(SequenceTest, InSequenceOfNothingEndsAtOnce) {
    const auto handle = host->start_routine(Animators::RunInSequnce({}));
    // No frame has run since the start, so the empty list must complete within start_routine.
    EXPECT_FALSE(world->is_running(handle));
}

TEST_F(SequenceTest, InParallelStepsEveryoneEachFrameAndEndsAfterTheLongest) {
    std::vector<Routine> parts;
    parts.push_back(host->Frames("short", 2));
    parts.push_back(host->Frames("long", 5));
    const auto handle =
        host->start_routine(host->Marked("done", Animators::RunInParallel(std::move(parts))));
    // Started in frame 1 and over in frame 6, one frame after the last mark of the longer part.
    // Within a frame the parts step in list order, so short comes before long.
    EXPECT_EQ(RunToEnd(handle), 5);
    EXPECT_THAT(host->journal, ElementsAre("short@1", "long@1", "short@2", "long@2", "long@3",
                                           "long@4", "long@5", "done@6"));
}

TEST_F(SequenceTest, InParallelShrinksWaitsToOneFrame) {
    std::vector<Routine> parts;
    // The host is a parameter and not a capture: the lambda object is gone when the routine
    // resumes, while a coroutine keeps its own copies of its parameters.
    parts.push_back(host->Marked("waited", [](Host* h) -> Routine {
        co_await platform::wait_seconds(10);
        h->mark("after wait");
    }(host)));
    const auto handle = host->start_routine(Animators::RunInParallel(std::move(parts)));
    // The parallel runner steps its parts every frame and does not honour the 10 s, so the wait
    // costs a single frame.
    EXPECT_EQ(RunToEnd(handle), 1);
    EXPECT_THAT(host->journal, ElementsAre("after wait@2", "waited@2"));
}

TEST_F(SequenceTest, NestedSequencesInsideParallelRunInPlace) {
    std::vector<Routine> inner;
    inner.push_back(host->Frames("x", 2));
    inner.push_back(host->Frames("y", 1));
    std::vector<Routine> parts;
    parts.push_back(Animators::RunInSequnce(std::move(inner)));
    parts.push_back(host->Frames("z", 3));
    const auto handle =
        host->start_routine(host->Marked("done", Animators::RunInParallel(std::move(parts))));
    RunToEnd(handle);
    // The inner sequence keeps its place as the first part: x ends in frame 3 and y starts in that
    // same frame, still ahead of z. Both parts end in frame 4.
    EXPECT_THAT(host->journal, ElementsAre("x@1", "z@1", "x@2", "z@2", "y@3", "z@3", "done@4"));
}

TEST_F(SequenceTest, EnumeratorRecursiveFlattensNestingAndWaits) {
    std::vector<Routine> parts;
    parts.push_back(host->Frames("a", 1));
    parts.push_back([]() -> Routine { co_await platform::wait_seconds(10); }());
    parts.push_back(host->Frames("b", 1));
    const auto handle = host->start_routine(host->Marked(
        "done", Animators::EnumeratorRecursive(Animators::RunInSequnce(std::move(parts)))));
    RunToEnd(handle);
    // The first part ends in frame 2, the wait of 10 s then costs one frame instead of its time,
    // so b marks frame 3 and the whole ends in 4.
    EXPECT_THAT(host->journal, ElementsAre("a@1", "b@3", "done@4"));
}

TEST_F(SequenceTest, StoppingTheHostStopsNestedAndParallelSequences) {
    std::vector<Routine> parts;
    parts.push_back(host->Frames("p", 100));
    const auto handle = host->start_routine(Animators::RunInParallel(std::move(parts)));
    world.frames(2);
    // By now p has marked the start and two more frames. If the stop did not reach the parts
    // inside the parallel routine, p@4 and p@5 would follow.
    host->stop_all_routines();
    world.frames(2);
    EXPECT_FALSE(world->is_running(handle));
    EXPECT_THAT(host->journal, ElementsAre("p@1", "p@2", "p@3"));
}

} // namespace
