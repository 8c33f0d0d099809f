/*
 * Produces values over game time and steps engine routines by hand. The value factories capture
 * their inputs in a function of the elapsed fraction and wrap it in one shared timed class, which
 * keeps the clock count, the end value and the finish; the endless ballistic flight has a class of
 * its own. The routine combiners fetch their world by awaiting a helper that does not suspend,
 * then drive the given routines through a stepper that owns them. Sequences keep a reference to
 * the clock they were given, so it must outlive them. Time counts from the first step, not from
 * creation.
 */
#include "common/animation/Animators.h"

#include "common/RandomSource.h"
#include "platform/engine/world.h"
#include "platform/tween/ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Common {
namespace {

using platform::Color;
using platform::Vector2;
using platform::Vector3;
using platform::tween::curve_value;
using platform::tween::Ease;

// What a timed value sequence does at the end of its duration.
enum class AtEnd { ProduceFinal, Finish };

// The timed value sequence every duration-based operation shares: `value(u)` gives the value at
// the elapsed fraction u; after the duration, `final` is produced once (unless told to finish).
template <class T, class F> class Timed final : public ValueSequence<T> {
public:
    Timed(const platform::Time& time, float duration, F value, T final,
          AtEnd at_end = AtEnd::ProduceFinal)
        : _time(time), _duration(duration), _value(std::move(value)), _final(final),
          _at_end(at_end) {}

    // With a duration of 0.5 and frames of 0.2 the timer runs 0.2, 0.4, 0.6, so `_value` gets 0.4,
    // 0.8 and 1.2. The fourth step finds 0.6 past 0.5 and gives `_final`; the fifth returns false.
    // Functions passed in must therefore accept fractions above 1.
    bool Step() override {
        switch (_state) {
        case State::NotStarted:
            _timer = 0;
            _state = State::Running;
            // Keeps the division by `_duration` further down from ever seeing zero or a negative
            // number.
            if (_duration <= 0) {
                return End();
            }
            // The starting step must also produce a value; a consumer looping on Step would
            // otherwise stop before its first frame.
            [[fallthrough]];
        case State::Running:
            if (_timer <= _duration) {
                _timer += _time.delta();
                this->_current = _value(_timer / _duration);
                return true;
            }
            return End();
        // The step before this one handed out `_final`, so this one only reports the end.
        case State::FinalProduced:
            _state = State::Finished;
            return false;
        case State::Finished:
            return false;
        }
        return false;
    }

private:
    // The state only moves forward. Under AtEnd::Finish it skips FinalProduced.
    enum class State { NotStarted, Running, FinalProduced, Finished };

    // Its result is Step's result. Under Finish, `_current` keeps the last regular value, or its
    // default value when the duration was 0 or less and nothing was ever computed.
    bool End() {
        if (_at_end == AtEnd::Finish) {
            _state = State::Finished;
            return false;
        }
        this->_current = _final;
        _state = State::FinalProduced;
        return true;
    }

    const platform::Time& _time;
    float _duration;
    F _value;
    T _final;
    AtEnd _at_end;
    float _timer = 0;
    State _state = State::NotStarted;
};

// Callers name only T; the lambda's own type is deduced and stored by value, with no std::function
// around it.
template <class T, class F>
Sequence<T> MakeTimed(const platform::Time& time, float duration, F value, T final,
                      AtEnd at_end = AtEnd::ProduceFinal) {
    return std::make_unique<Timed<T, F>>(time, duration, std::move(value), final, at_end);
}

// An endless ballistic flight.
class Ballistic final : public ValueSequence<Vector3> {
public:
    // The upward speed sqrt(2 g h) is the one gravity has used up at height h. For a `top.y` of
    // 4.905 it is 9.81: after one scaled second y is 9.81 - 4.905 = 4.905 above the start, after
    // two it is back at the starting height. `top.y` stands under a root and in a divisor, hence
    // the need for it to be above 0.
    Ballistic(const platform::Time& time, Vector3 from, Vector3 top, float time_scale)
        : _time(time), _from(from), _timeScale(time_scale), _vy0(std::sqrt(2 * 9.81f * top.y)),
          _vx0(top.x / std::sqrt(top.y / 19.62f)) {}

    bool Step() override {
        _elapsed += _time.delta();
        // Scaling the time instead of the speeds keeps the path the same: a scale of 2 flies the
        // same arc in half the time.
        const float s = _elapsed * _timeScale;
        _current = {_from.x + _vx0 * s, _from.y + _vy0 * s - 4.905f * s * s, _from.z};
        return true;
    }

private:
    const platform::Time& _time;
    Vector3 _from;
    float _timeScale;
    float _vy0;
    float _vx0;
    float _elapsed = 0;
};

// The world of the routine that awaits it, without suspending.
struct CurrentWorld {
    platform::World* world = nullptr;
    // Must be false, because only await_suspend is given the coroutine handle. The false returned
    // there resumes the routine within the same step. Its task must be set by then, as the Stepper
    // constructor does for the routines it drives.
    bool await_ready() const { return false; }
    bool await_suspend(platform::Routine::Coroutine h) {
        world = h.promise().task->world;
        return false;
    }
    platform::World& await_resume() const { return *world; }
};

// Steps a routine by hand, one step per call, whatever it waits for: nested routines run in
// place (their steps are its steps) and every wait lasts one step.
class Stepper {
public:
    // Takes the coroutine out of `routine` and owns it from here on. The promise is pointed at
    // this object's own task, which supplies the world and holds the leaf, the coroutine that the
    // next step resumes. A routine without a coroutine is accepted and has no steps.
    Stepper(platform::World& world, platform::Routine routine) : _root(routine.release()) {
        _task.world = &world;
        _task.root = _root;
        _task.leaf = _root;
        if (_root) {
            _root.promise().task = &_task;
        }
    }
    // The promise holds the address of `_task` and the destructor destroys the coroutine, so a
    // copy would destroy it twice. This rules out moving as well, which is why RunInParallel keeps
    // its steppers behind pointers.
    Stepper(const Stepper&) = delete;
    // Also ends a routine that is dropped halfway. Members are destroyed after this body, so
    // `_task` still exists while the coroutine goes.
    ~Stepper() {
        if (_root) {
            _root.destroy();
        }
    }

    // True when the routine produced a step; false once it has ended.
    bool Step() {
        if (!_root || _root.done()) {
            return false;
        }
        // Resumes the leaf, not the root, so a nested routine continues where it stopped. If this
        // resume ends the root, the result is false although code ran in it.
        _task.leaf.resume();
        return !_root.done();
    }

private:
    platform::detail::RoutineTask _task;
    platform::Routine::Coroutine _root;
};

// Works on its own copy, so the colour passed in keeps its alpha.
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

} // namespace

// ---- Scheduler sequences ----

platform::Routine Animators::RunInSequnce(std::vector<platform::Routine> anims) {
    // The routines live in the parameter, which stays in this coroutine's frame across
    // suspensions. Each one starts only after the one before it has ended.
    for (auto& anim : anims) {
        co_await std::move(anim);
    }
}

// Within a frame the routines are stepped in list order, so where two write the same property the
// later one wins. An empty list ends without taking a frame.
platform::Routine Animators::RunInParallel(std::vector<platform::Routine> anims) {
    platform::World& world = co_await CurrentWorld{};
    std::vector<std::unique_ptr<Stepper>> steppers;
    steppers.reserve(anims.size());
    for (auto& anim : anims) {
        steppers.push_back(std::make_unique<Stepper>(world, std::move(anim)));
    }
    for (;;) {
        bool any = false;
        for (auto& stepper : steppers) {
            // Step must come before `any`. The other way round, the first routine that produced a
            // step would keep the later ones from being stepped in that frame.
            any = stepper->Step() || any;
        }
        if (!any) {
            co_return;
        }
        co_await platform::next_frame();
    }
}

// Behaves like RunInParallel with a single routine: the scheduler sees only the frame waits made
// here, not those of `anim`.
platform::Routine Animators::EnumeratorRecursive(platform::Routine anim) {
    platform::World& world = co_await CurrentWorld{};
    Stepper stepper(world, std::move(anim));
    while (stepper.Step()) {
        co_await platform::next_frame();
    }
}

platform::Routine Animators::Wait(float seconds) {
    platform::World& world = co_await CurrentWorld{};
    float left = seconds;
    while (left > 0) {
        // The current frame's delta is taken off before waiting: 0.05 seconds at 0.02 a frame goes
        // 0.03, 0.01, -0.01 and takes three frames.
        left -= world.time().delta();
        co_await platform::next_frame();
    }
}

// ---- Value sequences ----

FloatSequence Animators::AnimateNumber(const platform::Time& time, float start, float end,
                                       float duration) {
    const float difference = end - start;
    // From 10 to 20 in 0.5 seconds at 0.2 a frame gives 14, 18, 22 and then exactly 20.
    return MakeTimed<float>(
        time, duration, [=](float u) { return start + u * difference; }, end);
}

FloatSequence Animators::AnimateNumber(const platform::Time& time, float start, float end,
                                       float duration, EaseFunction ease_func) {
    const float difference = end - start;
    // `end` is passed apart from the curve, so the sequence finishes on it even when `ease(1)` is
    // not 1. An empty `ease_func` throws only when the first eased value is computed, not here.
    return MakeTimed<float>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) { return start + difference * ease(u); }, end);
}

PairSequence Animators::Animate2float(const platform::Time& time, Vector2 start, Vector2 end,
                                      float duration, EaseFunction ease_func) {
    const Vector2 difference = end - start;
    // One eased fraction serves both components, so the point stays on the straight line through
    // `start` and `end` even when the curve overshoots.
    return MakeTimed<Vector2>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) { return start + difference * ease(u); }, end);
}

VectorSequence Animators::AnimateVecotor(const platform::Time& time, Vector3 start, Vector3 end,
                                         float duration) {
    const Vector3 difference = end - start;
    return MakeTimed<Vector3>(
        time, duration, [=](float u) { return start + difference * u; }, end);
}

VectorSequence Animators::AnimateVecotor(const platform::Time& time, Vector3 start, Vector3 end,
                                         float duration, EaseFunction ease_func) {
    const Vector3 difference = end - start;
    return MakeTimed<Vector3>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) { return start + difference * ease(u); }, end);
}

ColorSequence Animators::AnimateColor(const platform::Time& time, Color c_a, Color c_b,
                                      float duration, EaseFunction ease_func) {
    return MakeTimed<Color>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) {
            // The clamp also covers the frame that overruns the duration, where u is above 1.
            return platform::lerp(c_a, c_b, std::clamp(ease(u), 0.0f, 1.0f));
        },
        c_b);
}

ColorSequence Animators::AnimateColorA(const platform::Time& time, Color start, float end_a,
                                       float duration) {
    // The way to go is measured from the alpha `start` already has: from 0.4 to 1 it is 0.6, which
    // gives 0.7 at half time.
    const float difference = end_a - start.a;
    return MakeTimed<Color>(
        time, duration, [=](float u) { return WithAlpha(start, start.a + difference * u); },
        WithAlpha(start, end_a));
}

ColorSequence Animators::AnimateColorA(const platform::Time& time, Color start, float end_a,
                                       float duration, EaseFunction ease_func) {
    const float difference = end_a - start.a;
    return MakeTimed<Color>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) {
            return WithAlpha(start, start.a + difference * ease(u));
        },
        WithAlpha(start, end_a));
}

// Does not begin at full opacity by itself: a colour with alpha 0.5 is at 0.25 halfway.
ColorSequence Animators::AnimateFadeOut(const platform::Time& time, Color start, float duration) {
    return AnimateColorA(time, start, 0, duration);
}

ColorSequence Animators::AnimateFadeOut(const platform::Time& time, Color start, float duration,
                                        EaseFunction ease_func) {
    return AnimateColorA(time, start, 0, duration, std::move(ease_func));
}

// A colour that already has alpha 1 stays as it is for the whole duration.
ColorSequence Animators::AnimateFadeIn(const platform::Time& time, Color start, float duration) {
    return AnimateColorA(time, start, 1, duration);
}

ColorSequence Animators::AnimateFadeIn(const platform::Time& time, Color start, float duration,
                                       EaseFunction ease_func) {
    return AnimateColorA(time, start, 1, duration, std::move(ease_func));
}

// ---- Curves of motion ----

VectorSequence Animators::QuadraticBezier(const platform::Time& time, Vector3 start, Vector3 point,
                                          Vector3 end, float duration, EaseFunction ease_func) {
    // Computed before `ease_func` is moved into the lambda, since a moved-from function can no
    // longer be relied on. The result is `end` for a curve with ease(1) = 1 and `start` for one
    // that returns to 0, such as ShakeAnim; the Bézier curve gives the same points at those
    // fractions. An empty `ease_func` throws here, before any step.
    const Vector3 final = start + (end - start) * ease_func(1);
    return MakeTimed<Vector3>(
        time, duration,
        [=, ease = std::move(ease_func)](float u) {
            return bezierQuadratic(start, point, end, ease(u));
        },
        final);
}

// The three weights add up to 1 for any t. At 0.5 they are 0.25, 0.5 and 0.25, so x values 0, 10
// and 20 give 10. The curve passes through `a` and `c` but is only pulled towards `b`. A t outside
// 0..1 continues the curve beyond its ends.
Vector3 Animators::bezierQuadratic(Vector3 a, Vector3 b, Vector3 c, float t) {
    const float s = 1 - t;
    return s * s * a + 2 * t * s * b + t * t * c;
}

VectorSequence Animators::Jump(const platform::Time& time, Vector3 from, Vector3 to, float height,
                               int jumps, float duration) {
    const Vector3 difference = to - from;
    return MakeTimed<Vector3>(
        time, duration,
        [=](float u) {
            // The fraction within the current hop. With 2 jumps, u = 0.25 gives 0.5, where 4a(1 -
            // a) is 1 and the hop is at full height; u = 0.5 gives 0, back on the line. With 0
            // jumps it stays 0 and the motion is a plain straight line.
            const float a = std::fmod(u * static_cast<float>(jumps), 1.0f);
            return Vector3{from.x + u * difference.x,
                           from.y + u * difference.y + 4 * height * a * (1 - a), from.z};
        },
        to);
}

VectorSequence Animators::JumpBallistics(const platform::Time& time, Vector3 from, Vector3 top,
                                         float time_scale) {
    return std::make_unique<Ballistic>(time, from, top, time_scale);
}

VectorSequence Animators::ShakePoint(const platform::Time& time, Vector3 start_pos,
                                     int count_of_shaks, float strong, float angle,
                                     float duration) {
    const double wave = count_of_shaks * 2 * std::numbers::pi;
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // The Vector3{} only fills the parameter: Finish keeps it from being produced, which would
    // throw the point to the origin. A consumer that needs the exact rest position must set it
    // itself.
    return MakeTimed<Vector3>(
        time, duration,
        [=](float u) {
            // The swing shrinks evenly to nothing at u = 1. With a strength of 4 and 2 waves, u =
            // 0.125 is the first crest: the sine is 1 and the amplitude 4 - 0.5 = 3.5.
            const float amplitude =
                static_cast<float>((strong - u * strong) * std::sin(wave * static_cast<double>(u)));
            return Vector3{start_pos.x + dx * amplitude, start_pos.y + dy * amplitude, 0};
        },
        Vector3{}, AtEnd::Finish);
}

VectorSequence Animators::ShakePoint(const platform::Time& time, Vector3 start_pos,
                                     int count_of_shaks, float strong, float duration) {
    // The range is one full turn. The direction is fixed when the sequence is created, so all its
    // waves run along the same line.
    return ShakePoint(time, start_pos, count_of_shaks, strong,
                      RandomSource::Range(0.0f, 6.2831855f), duration);
}

// As an ease it starts and ends at 0 instead of rising to 1. With one wave and a strength of 0.5,
// t = 0.25 gives (0.5 - 0.125) * 1 = 0.375. AnimateNumber still finishes on its `end` value after
// such a curve.
EaseFunction Animators::ShakeAnim(int count_of_shaks, float strong) {
    return [=](float t) {
        const double td = t;
        const double s = strong;
        return static_cast<float>((s - s * td) *
                                  std::sin(2 * std::numbers::pi * td * count_of_shaks));
    };
}

// The direction on each axis comes from `start` and `end`, which are copied, so the returned
// function can outlive this call. Moving from (0, 0) to (10, 10), the point (12, 9) is returned
// unchanged because y has not passed yet, while (12, 11) becomes (10, 10). z is passed through.
std::function<Vector3(Vector3)> Animators::Limiter(Vector3 start, Vector3 end) {
    return [=](Vector3 cur) {
        const bool x_up = start.x < end.x;
        const bool y_up = start.y < end.y;
        const bool x_passed = x_up ? cur.x > end.x : cur.x < end.x;
        const bool y_passed = y_up ? cur.y > end.y : cur.y < end.y;
        if (!(x_passed && y_passed)) {
            return cur;
        }
        return Vector3{x_up ? std::min(cur.x, end.x) : std::max(cur.x, end.x),
                       y_up ? std::min(cur.y, end.y) : std::max(cur.y, end.y), cur.z};
    };
}

std::function<float(float)> Animators::Limiter(float a, float b) {
    // The direction is decided once, here, and only `b` is kept. Equal numbers take the second
    // branch, so `b` is then a lower bound.
    if (a < b) {
        return [b](float cur) { return std::min(cur, b); };
    }
    return [b](float cur) { return std::max(cur, b); };
}

// ---- Ease curves ----

float Animators::easeInQuad(float t) {
    // This and the functions below have the signature float(float), so they can be passed wherever
    // an EaseFunction is expected.
    return curve_value(Ease::InQuad, t);
}
float Animators::easeOutQuad(float t) {
    return curve_value(Ease::OutQuad, t);
}
float Animators::easeInCubic(float t) {
    return curve_value(Ease::InCubic, t);
}
float Animators::easeOutCubic(float t) {
    return curve_value(Ease::OutCubic, t);
}
float Animators::easeInOutCubic(float t) {
    return curve_value(Ease::InOutCubic, t);
}
float Animators::easeInQuart(float t) {
    return curve_value(Ease::InQuart, t);
}
float Animators::easeOutQuart(float t) {
    return curve_value(Ease::OutQuart, t);
}
float Animators::easeInOutQuart(float t) {
    return curve_value(Ease::InOutQuart, t);
}
float Animators::easeInQuint(float t) {
    return curve_value(Ease::InQuint, t);
}
float Animators::easeOutQuint(float t) {
    return curve_value(Ease::OutQuint, t);
}
float Animators::easeInOutQuint(float t) {
    return curve_value(Ease::InOutQuint, t);
}
float Animators::easeInSine(float t) {
    return curve_value(Ease::InSine, t);
}
float Animators::easeOutSine(float t) {
    return curve_value(Ease::OutSine, t);
}
float Animators::easeInOutSine(float t) {
    return curve_value(Ease::InOutSine, t);
}
float Animators::easeInExpo(float t) {
    return curve_value(Ease::InExpo, t);
}
float Animators::easeOutExpo(float t) {
    return curve_value(Ease::OutExpo, t);
}
float Animators::easeInCirc(float t) {
    return curve_value(Ease::InCirc, t);
}
float Animators::easeOutCirc(float t) {
    return curve_value(Ease::OutCirc, t);
}
// The back curves leave the range 0..1 on purpose: this one first dips below 0, so an eased value
// moves away from its goal at the start.
float Animators::easeInBack(float t) {
    return curve_value(Ease::InBack, t);
}
// Rises above 1 before settling, so positions and scales pass their end value and come back;
// AnimateColor cuts that part off.
float Animators::easeOutBack(float t) {
    return curve_value(Ease::OutBack, t);
}
float Animators::easeOutBounce(float t) {
    return curve_value(Ease::OutBounce, t);
}
float Animators::easeOutElastic(float t) {
    return curve_value(Ease::OutElastic, t);
}

} // namespace Common
