/*
 * Drives a TweenService by hand with chosen time steps and checks what its tweens apply, when they
 * complete and how they are stopped. Each test builds its settings with recorded(), whose
 * callbacks write to the fixture's applied and events, then calls start() and update() and reads
 * those logs back. Starting a tween applies nothing by itself, so the first value shows up at the
 * next update. Tests that watch for errors swap in a log sink and detach it before their local
 * list of messages goes away.
 */
#include "platform/engine/log.h"
#include "platform/tween/tween.h"

#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

namespace platform::tween {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;
using ::testing::Pointwise;

// A service plus a log of what each tween applied and when it completed.
class TweenTest : public ::testing::Test {
protected:
    // The name serves as both the tween's id and the key of its log. Two tweens recorded under one
    // name therefore append to the same list, which the tests of cancelling rely on. The lambdas
    // hold their own copy of the name, since they run long after this call has returned.
    TweenSettings recorded(std::string name, float duration) {
        TweenSettings settings;
        settings.duration = duration;
        settings.id = name;
        settings.apply = [this, name](float p) {
            applied[name].push_back(p);
            events.push_back(name + " apply " + std::to_string(p));
        };
        settings.on_complete = [this, name] { events.push_back(name + " complete"); };
        return settings;
    }

    // Counts exact matches of the whole event text, so an "apply" entry for the same name is not
    // counted.
    int completions(const std::string& name) const {
        return static_cast<int>(std::count(events.begin(), events.end(), name + " complete"));
    }

    TweenService service;
    std::map<std::string, std::vector<float>> applied;
    std::vector<std::string> events;
};

TEST_F(TweenTest, ProgressFollowsTheEaseAndEndsOnExactlyOneThenCompletesOnce) {
    TweenSettings settings = recorded("a", 1);
    settings.ease = Ease::OutQuad;
    const TweenHandle handle = service.start(settings);
    EXPECT_TRUE(applied["a"].empty());

    service.update(0.25f, 0.25f);
    // This step overshoots the one-second duration by far, yet the last value must be exactly 1
    // and not beyond. The update after it must add nothing, which is why the list below has only
    // two values.
    service.update(5, 5);
    service.update(1, 1);

    EXPECT_THAT(applied["a"], ElementsAre(FloatEq(ease(Ease::OutQuad, 0.25f)), 1.0f));
    EXPECT_EQ(applied["a"].back(), 1.0f);
    EXPECT_EQ(events.back(), "a complete");
    EXPECT_EQ(completions("a"), 1);
    EXPECT_FALSE(service.is_active(handle));
}

TEST_F(TweenTest, DelayWaitsWithoutApplying) {
    TweenSettings settings = recorded("a", 1);
    settings.delay = 0.5f;
    service.start(settings);
    service.update(0.4f, 0.4f);
    EXPECT_THAT(applied["a"], IsEmpty());
    // The clock now stands at 0.75 in total. The first 0.5 is the delay, so the tween itself has
    // run for 0.25 of its one second. Time left over in the frame where the delay ends counts as
    // progress.
    service.update(0.35f, 0.35f);
    EXPECT_THAT(applied["a"], ElementsAre(FloatEq(0.25f)));
}

TEST_F(TweenTest, ZeroDurationJumpsToTheEndAtTheFirstUpdate) {
    service.start(recorded("a", 0));
    EXPECT_THAT(applied["a"], IsEmpty());
    // Even a step of no time finishes a tween of zero duration, but only an update does so, never
    // start() itself.
    service.update(0, 0);
    EXPECT_THAT(applied["a"], ElementsAre(1.0f));
    EXPECT_EQ(completions("a"), 1);
}

// Runs three frames in which just one of the two clocks moves. A tween on the moving clock gets to
// 3 * 0.25 = 0.75, and one on the stopped clock stays at 0.
TEST_F(TweenTest, EachTweenFollowsItsOwnClock) {
    struct Case {
        TimeMode mode;
        float scaled_dt;
        float unscaled_dt;
        float progress;
    };
    const Case cases[] = {
        {TimeMode::Scaled, 0, 0.25f, 0},
        {TimeMode::Scaled, 0.25f, 0, 0.75f},
        {TimeMode::Unscaled, 0, 0.25f, 0.75f},
        {TimeMode::Unscaled, 0.25f, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == TimeMode::Scaled ? "scaled" : "unscaled");
        applied.clear();
        TweenSettings settings = recorded("a", 1);
        settings.time_mode = c.mode;
        const TweenHandle handle = service.start(settings);
        for (int frame = 0; frame < 3; ++frame) {
            service.update(c.scaled_dt, c.unscaled_dt);
        }
        // Reading back() needs at least one value, so a tween whose clock stands still is still
        // expected to apply its progress of 0.
        EXPECT_THAT(applied["a"].back(), FloatEq(c.progress));
        EXPECT_TRUE(service.is_active(handle));
        // The tween is unfinished here, and the next case logs under the same name, so a survivor
        // would mix its values into that case's list.
        service.cancel(handle);
    }
}

// Each loop lasts one second and each frame half a second, so every loop takes two updates. With
// Restart, the update that lands on the border between two loops already shows the start of the
// next one, giving 0.5, 0, 0.5, 1. With PingPong the border shows the turning point, and an even
// number of loops ends on 0 rather than 1.
TEST_F(TweenTest, LoopsRestartOrRunBackAndCompleteAfterTheLast) {
    struct Case {
        const char* name;
        LoopType type;
        int loops;
        std::vector<float> progress;
    };
    const Case cases[] = {
        {"restart twice", LoopType::Restart, 2, {0.5f, 0, 0.5f, 1}},
        {"there and back", LoopType::PingPong, 2, {0.5f, 1, 0.5f, 0}},
        {"there, back, there", LoopType::PingPong, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        applied.clear();
        events.clear();
        TweenSettings settings = recorded("a", 1);
        settings.loop_type = c.type;
        settings.loops = c.loops;
        service.start(settings);
        // Ten frames are more than the longest case needs (three loops, six updates), so the spare
        // ones show that nothing is applied after completion.
        for (int frame = 0; frame < 10; ++frame) {
            service.update(0.5f, 0.5f);
        }
        EXPECT_THAT(applied["a"], Pointwise(FloatEq(), c.progress));
        // FloatEq above allows a small rounding error, while the final value has to match exactly.
        EXPECT_EQ(applied["a"].back(), c.progress.back());
        EXPECT_EQ(completions("a"), 1);
        EXPECT_EQ(events.back(), "a complete");
    }
}

TEST_F(TweenTest, EndlessLoopNeverCompletes) {
    TweenSettings settings = recorded("a", 1);
    settings.loops = -1;
    settings.loop_type = LoopType::PingPong;
    const TweenHandle handle = service.start(settings);
    // The frames add up to 30 seconds, or 30 loops, at steps that do not divide a loop evenly.
    for (int frame = 0; frame < 100; ++frame) {
        service.update(0.3f, 0.3f);
    }
    EXPECT_TRUE(service.is_active(handle));
    EXPECT_EQ(completions("a"), 0);
}

TEST_F(TweenTest, CancelByIdStopsEveryTweenWithThatIdWithoutOnComplete) {
    const TweenHandle first = service.start(recorded("wobble", 1));
    const TweenHandle second = service.start(recorded("wobble", 1));
    const TweenHandle other = service.start(recorded("other", 1));
    service.update(0.5f, 0.5f);
    service.cancel("wobble");
    // This update would carry both cancelled tweens past their end. Only "other", at 1.5 seconds
    // in total, gets to complete.
    service.update(1, 1);

    // Both "wobble" tweens write to this one list, so the two values come from a single update,
    // one from each tween.
    EXPECT_THAT(applied["wobble"], ElementsAre(0.5f, 0.5f));
    EXPECT_EQ(completions("wobble"), 0);
    EXPECT_EQ(completions("other"), 1);
    EXPECT_FALSE(service.is_active(first));
    EXPECT_FALSE(service.is_active(second));
    EXPECT_FALSE(service.is_active(other));
}

TEST_F(TweenTest, CancelByHandleStopsOnlyThatTween) {
    const TweenHandle first = service.start(recorded("a", 1));
    const TweenHandle second = service.start(recorded("a", 1));
    service.cancel(first);
    service.update(0.5f, 0.5f);
    // Two tweens share the id "a", so the single value shows that only one of them was still
    // running after the cancel.
    EXPECT_THAT(applied["a"], ElementsAre(0.5f));
    EXPECT_FALSE(service.is_active(first));
    EXPECT_TRUE(service.is_active(second));
    EXPECT_FALSE(service.is_active(TweenHandle{}));
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    std::vector<std::string> errors;
    set_log_sink([&](LogLevel, std::string_view, std::string_view m) { errors.emplace_back(m); });
    bool target_exists = true;
    TweenSettings settings = recorded("a", 1);
    // The service asks this callback whether the target still exists. Once it returns false the
    // tween ends with no further apply, no on_complete and no logged error, even though the second
    // update is long enough to finish it.
    settings.alive = [&] { return target_exists; };
    const TweenHandle handle = service.start(settings);
    service.update(0.5f, 0.5f);
    target_exists = false;
    service.update(1, 1);
    set_log_sink({});

    EXPECT_THAT(applied["a"], ElementsAre(0.5f));
    EXPECT_EQ(completions("a"), 0);
    EXPECT_FALSE(service.is_active(handle));
    EXPECT_THAT(errors, IsEmpty());
}

// The first tween runs its whole length in one update, so both of its callbacks fire there and
// start new tweens in the middle of that update. Neither new tween may take part in it or receive
// any of its time, so after the next step of 0.5 both stand at exactly 0.5.
TEST_F(TweenTest, TweensStartedFromCallbacksBeginAtTheNextUpdate) {
    TweenSettings first = recorded("first", 1);
    first.apply = [this](float) {
        if (!applied.contains("from apply")) {
            // Creating the empty entry marks the tween as started, so later calls of this callback
            // do not start another.
            applied["from apply"];
            service.start(recorded("from apply", 1));
        }
    };
    first.on_complete = [this] { service.start(recorded("from complete", 1)); };
    service.start(first);

    service.update(1, 1);
    EXPECT_THAT(applied["from apply"], IsEmpty());
    EXPECT_THAT(applied["from complete"], IsEmpty());
    service.update(0.5f, 0.5f);
    EXPECT_THAT(applied["from apply"], ElementsAre(0.5f));
    EXPECT_THAT(applied["from complete"], ElementsAre(0.5f));
}

// The order of the starts matters. In the first update the canceller stops "later" before its turn
// comes, "self" stops itself from within its own apply, and the killer, which has no duration,
// completes and clears the service before "survivor" is reached. Nothing is left for the second
// update to apply or complete.
TEST_F(TweenTest, CancellingFromCallbacksTakesEffectAtOnce) {
    TweenHandle later;
    TweenHandle self;
    TweenSettings canceller = recorded("canceller", 1);
    // Captured by reference because later gets its handle only after this tween has been started.
    // That works since no apply runs before the first update.
    canceller.apply = [&](float) { service.cancel(later); };
    TweenSettings self_cancelling = recorded("self", 1);
    self_cancelling.apply = [&](float) { service.cancel(self); };
    TweenSettings killer = recorded("killer", 0);
    killer.on_complete = [&] { service.kill_all(); };

    service.start(canceller);
    self = service.start(self_cancelling);
    service.start(killer);
    later = service.start(recorded("later", 1));
    const TweenHandle survivor = service.start(recorded("survivor", 1));
    service.update(0.5f, 0.5f);
    service.update(1, 1);

    EXPECT_THAT(applied["later"], IsEmpty());
    EXPECT_THAT(applied["survivor"], IsEmpty());
    EXPECT_EQ(completions("self"), 0);
    EXPECT_EQ(completions("canceller"), 0);
    EXPECT_FALSE(service.is_active(survivor));
}

TEST_F(TweenTest, KillAllStopsEverythingWithoutOnComplete) {
    service.start(recorded("a", 1));
    // With zero duration this one would complete at the very next update, so the empty log shows
    // that kill_all() drops even tweens that are due.
    service.start(recorded("b", 0));
    service.kill_all();
    service.update(1, 1);
    EXPECT_THAT(events, IsEmpty());
}

// Each case spoils one field of a valid half-second tween. The service is expected to log exactly
// one error naming the id and still play the tween once, so that code waiting for on_complete is
// not left hanging. The update of 1 second is longer than the 0.5 duration, which leaves time to
// finish.
TEST_F(TweenTest, NonsenseTimingIsLoggedWithTheIdAndPlaysOnce) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*spoil)(TweenSettings&);
    };
    const Case cases[] = {
        {"negative duration", [](TweenSettings& s) { s.duration = -1; }},
        {"NaN duration",
         [](TweenSettings& s) { s.duration = std::numeric_limits<float>::quiet_NaN(); }},
        {"negative delay", [](TweenSettings& s) { s.delay = -2; }},
        {"zero loops", [](TweenSettings& s) { s.loops = 0; }},
        {"loops below -1", [](TweenSettings& s) { s.loops = -3; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> errors;
        set_log_sink(
            [&](LogLevel, std::string_view, std::string_view m) { errors.emplace_back(m); });
        events.clear();
        TweenSettings settings = recorded("spoilt", 0.5f);
        c.spoil(settings);
        service.start(settings);
        service.update(1, 1);
        set_log_sink({});

        ASSERT_THAT(errors, ::testing::SizeIs(1));
        EXPECT_THAT(errors[0], ::testing::HasSubstr("spoilt"));
        EXPECT_EQ(completions("spoilt"), 1);
    }
}

} // namespace
} // namespace platform::tween
