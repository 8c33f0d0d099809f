// Timed sequences, ease curves and a few curves of motion: the core of the animation library.
//
// Two kinds of sequence:
//   - value sequences (ValueSequence<T>) produce one value per step, pulled by their consumer
//     once per frame: Step() advances, Current() is the value produced;
//   - scheduler sequences are the engine's routines (platform::Routine): the frame scheduler
//     steps them and obeys their waits; they combine with RunInSequnce and RunInParallel.
//
//     auto fade = Animators::AnimateNumber(world.time(), 1, 0, 0.5f, Animators::easeOutQuad);
//     while (fade->Step()) { volume = fade->Current(); co_await platform::next_frame(); }
//
// A timed value sequence compares its clock with the duration before adding the frame's delta
// (game time, following the time scale), so its first value already belongs to delta/duration
// and its last regular value may lie up to one frame past the end; then the exact end value is
// produced once and the next step finishes. A duration of 0 or less produces the end value at
// the first step. Nothing is clamped except by AnimateColor.
//
// Main thread only; nothing here locks.
#pragma once

#include "platform/engine/math.h"
#include "platform/engine/routine.h"
#include "platform/engine/time.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace Common {

// Maps the elapsed fraction of a duration (nominally 0..1) to the eased fraction.
using EaseFunction = std::function<float(float)>;

// A sequence that produces one value per step.
template <class T> class ValueSequence {
public:
    virtual ~ValueSequence() = default;
    // Advances one step: true when a value was produced, false once finished (and ever after).
    virtual bool Step() = 0;
    // The value produced by the last successful step.
    const T& Current() const { return _current; }
    // Sequences cannot start over: always throws std::logic_error.
    [[noreturn]] void Reset() { throw std::logic_error("a timed sequence cannot be reset"); }

protected:
    T _current{};
};

template <class T> using Sequence = std::unique_ptr<ValueSequence<T>>;
using FloatSequence = Sequence<float>;
using PairSequence = Sequence<platform::Vector2>;
using VectorSequence = Sequence<platform::Vector3>;
using ColorSequence = Sequence<platform::Color>;

class Animators {
public:
    // ---- Combining scheduler sequences ----

    // Runs the sequences one after another; their waits and nested sequences are honoured.
    static platform::Routine RunInSequnce(std::vector<platform::Routine> anims);
    // Runs every sequence one step per frame, all in the same frames, ignoring their waits (each
    // step takes one frame); ends in the first frame in which none of them produced a step.
    static platform::Routine RunInParallel(std::vector<platform::Routine> anims);
    // Walks `anim` and the sequences nested in it one step per frame: waits shrink to a frame.
    static platform::Routine EnumeratorRecursive(platform::Routine anim);
    // Counts `seconds` of game time down by the frame's delta, one frame per step while some is
    // left; 0 or less ends at once without a frame.
    static platform::Routine Wait(float seconds);

    // ---- Value sequences ----

    // Yields every value of the first sequence, then of the second, and so on.
    template <class T> static Sequence<T> RunInSequnce(std::vector<Sequence<T>> anims);

    // start + (end - start) * u, or * ease(u).
    static FloatSequence AnimateNumber(const platform::Time& time, float start, float end,
                                       float duration);
    static FloatSequence AnimateNumber(const platform::Time& time, float start, float end,
                                       float duration, EaseFunction ease_func);
    // Both components with the same eased fraction.
    static PairSequence Animate2float(const platform::Time& time, platform::Vector2 start,
                                      platform::Vector2 end, float duration,
                                      EaseFunction ease_func);
    // x, y and z with the same fraction.
    static VectorSequence AnimateVecotor(const platform::Time& time, platform::Vector3 start,
                                         platform::Vector3 end, float duration);
    static VectorSequence AnimateVecotor(const platform::Time& time, platform::Vector3 start,
                                         platform::Vector3 end, float duration,
                                         EaseFunction ease_func);
    // All four channels; the eased fraction is clamped to 0..1, so overshooting curves stay
    // between the two colours.
    static ColorSequence AnimateColor(const platform::Time& time, platform::Color c_a,
                                      platform::Color c_b, float duration, EaseFunction ease_func);
    // Only alpha moves, not clamped; red, green and blue stay those of `start`.
    static ColorSequence AnimateColorA(const platform::Time& time, platform::Color start,
                                       float end_a, float duration);
    static ColorSequence AnimateColorA(const platform::Time& time, platform::Color start,
                                       float end_a, float duration, EaseFunction ease_func);
    // Alpha to 0, or to 1.
    static ColorSequence AnimateFadeOut(const platform::Time& time, platform::Color start,
                                        float duration);
    static ColorSequence AnimateFadeOut(const platform::Time& time, platform::Color start,
                                        float duration, EaseFunction ease_func);
    static ColorSequence AnimateFadeIn(const platform::Time& time, platform::Color start,
                                       float duration);
    static ColorSequence AnimateFadeIn(const platform::Time& time, platform::Color start,
                                       float duration, EaseFunction ease_func);

    // ---- Curves of motion ----

    // Along the quadratic Bézier curve start -> point -> end at ease(u).
    static VectorSequence QuadraticBezier(const platform::Time& time, platform::Vector3 start,
                                          platform::Vector3 point, platform::Vector3 end,
                                          float duration, EaseFunction ease_func);
    // (1 - t)^2 a + 2t(1 - t) b + t^2 c.
    static platform::Vector3 bezierQuadratic(platform::Vector3 a, platform::Vector3 b,
                                             platform::Vector3 c, float t);
    // `jumps` hops of `height` along the line from `from` to `to`; z stays at from.z until the
    // final value `to`.
    static VectorSequence Jump(const platform::Time& time, platform::Vector3 from,
                               platform::Vector3 to, float height, int jumps, float duration);
    // A ballistic arc under gravity 9.81 whose apex is `top` above `from` (top.y > 0) and which
    // lands 2 * top.x away; it never finishes, its consumer stops stepping it.
    static VectorSequence JumpBallistics(const platform::Time& time, platform::Vector3 from,
                                         platform::Vector3 top, float time_scale);
    // A damped shake of `count_of_shaks` waves along the direction `angle` (radians), z = 0;
    // it finishes without a final value.
    static VectorSequence ShakePoint(const platform::Time& time, platform::Vector3 start_pos,
                                     int count_of_shaks, float strong, float angle, float duration);
    // The same along a direction drawn at random now.
    static VectorSequence ShakePoint(const platform::Time& time, platform::Vector3 start_pos,
                                     int count_of_shaks, float strong, float duration);
    // t -> (strong - strong t) sin(2 pi t count_of_shaks).
    static EaseFunction ShakeAnim(int count_of_shaks, float strong);
    // Stops a point moving from `start` towards `end` at `end` once it has passed it on x and y.
    static std::function<platform::Vector3(platform::Vector3)> Limiter(platform::Vector3 start,
                                                                       platform::Vector3 end);
    // Stops a number moving from `a` towards `b` at `b`.
    static std::function<float(float)> Limiter(float a, float b);

    // ---- Ease curves: the engine's curves, unclamped ----

    static float easeInQuad(float t);
    static float easeOutQuad(float t);
    static float easeInCubic(float t);
    static float easeOutCubic(float t);
    static float easeInOutCubic(float t);
    static float easeInQuart(float t);
    static float easeOutQuart(float t);
    static float easeInOutQuart(float t);
    static float easeInQuint(float t);
    static float easeOutQuint(float t);
    static float easeInOutQuint(float t);
    static float easeInSine(float t);
    static float easeOutSine(float t);
    static float easeInOutSine(float t);
    static float easeInExpo(float t);
    static float easeOutExpo(float t);
    static float easeInCirc(float t);
    static float easeOutCirc(float t);
    static float easeInBack(float t);
    static float easeOutBack(float t);
    static float easeOutBounce(float t);
    static float easeOutElastic(float t);
};

namespace detail {

// Plays value sequences one after another.
template <class T> class SequenceChain final : public ValueSequence<T> {
public:
    explicit SequenceChain(std::vector<Sequence<T>> anims) : _anims(std::move(anims)) {}
    bool Step() override {
        while (_index < _anims.size()) {
            if (_anims[_index] && _anims[_index]->Step()) {
                this->_current = _anims[_index]->Current();
                return true;
            }
            ++_index;
        }
        return false;
    }

private:
    std::vector<Sequence<T>> _anims;
    std::size_t _index = 0;
};

} // namespace detail

template <class T> Sequence<T> Animators::RunInSequnce(std::vector<Sequence<T>> anims) {
    return std::make_unique<detail::SequenceChain<T>>(std::move(anims));
}

} // namespace Common
