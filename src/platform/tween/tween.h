// The tween service: changes a value smoothly over time, knowing nothing of what it moves.
//
// A tween calls `apply` with the eased progress each update; the caller's function turns that
// into a position, rotation, scale or colour. Object, sprite and image tweens are built on this.
#pragma once

#include "platform/engine/math.h"
#include "platform/tween/ease.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace platform::tween {

// What happens when a tween plays again: start over, or run back the way it came.
enum class LoopType { Restart, PingPong };

// Which clock drives a tween: game time (stops while the time scale is 0) or real time.
enum class TimeMode { Scaled, Unscaled };

// Everything a tween needs; only `duration` and `apply` are usually set.
struct TweenSettings {
    // Whether the target still exists; once false the tween stops silently. Empty means always.
    std::function<bool()> alive;
    // Receives the eased progress: 0 at the start, 1 at the end (Back and Elastic pass beyond).
    std::function<void(float)> apply;
    // Seconds per play; 0 jumps to the end at the first update after the delay.
    float duration = 0;
    // Seconds before the first play starts; nothing is applied while waiting.
    float delay = 0;
    // The curve from time to progress.
    Ease ease = Ease::Linear;
    // How many times it plays (1 = once); -1 repeats until cancelled.
    int loops = 1;
    // How plays after the first run; a PingPong with loops 2 goes there and back.
    LoopType loop_type = LoopType::Restart;
    // Which clock it follows.
    TimeMode time_mode = TimeMode::Scaled;
    // A name to cancel it by; several tweens may share one.
    std::string id;
    // Called once, after the last play's final apply (1, or 0 when a PingPong ends on a return).
    std::function<void()> on_complete;
};

// Refers to one started tween; a default handle refers to none.
struct TweenHandle {
    std::uint64_t value = 0;
    bool operator==(const TweenHandle&) const = default;
};

class TweenService {
public:
    // Starts a tween; it begins advancing at the next update. Bad numbers are logged and clamped.
    TweenHandle start(TweenSettings settings);
    // Advances every running tween by the frame's game time and real time, in start order.
    void update(float scaled_dt, float unscaled_dt);
    // Stops one tween without its on-complete; safe from inside any tween callback.
    void cancel(TweenHandle handle);
    // Stops every tween with this id (an empty id matches none) without their on-completes.
    void cancel(std::string_view id);
    // Whether the tween is still running (not finished, cancelled or stopped by its target).
    bool is_active(TweenHandle handle) const;
    // Stops every tween without their on-completes.
    void kill_all();

private:
    struct Running {
        TweenSettings settings;
        TweenHandle handle;
        double elapsed = 0;
        bool done = false;
    };

    void advance(Running& tween, float dt);

    // A deque so tweens started from a callback never move the one whose callback is running.
    std::deque<Running> tweens_;
    std::uint64_t last_handle_ = 0;
    bool updating_ = false;
};

// A point on a smooth curve through every point in order (centripetal Catmull-Rom): t 0 is the
// first point, t 1 the last, and t is spread over the segments by their straight-line lengths.
platform::Vector3 spline_point(std::span<const platform::Vector3> points, float t);

} // namespace platform::tween
