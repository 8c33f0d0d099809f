// Game time, unscaled time, the global time scale and the frame clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

class Time {
public:
    // Length of one physics step in game seconds.
    static constexpr double fixed_delta = 0.02;
    // The longest real time one frame may account for.
    static constexpr double max_delta = 1.0 / 3.0;

    // Scaled seconds of the current frame.
    float delta() const { return static_cast<float>(delta_); }
    // Real seconds of the current frame (capped).
    float unscaled_delta() const { return static_cast<float>(unscaled_delta_); }
    // Game seconds since start (follows the time scale).
    double time() const { return time_; }
    // Real seconds since start (ignores the time scale).
    double unscaled_time() const { return unscaled_time_; }
    // Multiplies every game-time delta; 0 freezes game time.
    float time_scale() const { return scale_; }
    void set_time_scale(float scale) { scale_ = scale < 0 ? 0 : scale; }
    // Frames since start.
    std::uint64_t frame_count() const { return frame_; }
    // The frame rate the loop aims for in a window.
    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // Feeds this delta every frame instead of reading the clock (headless runs, tests).
    void set_fixed_frame_delta(std::optional<double> seconds) { fixed_frame_ = seconds; }
    std::optional<double> fixed_frame_delta() const { return fixed_frame_; }

    // A paused clock (the window is minimised or hidden) gives frames no time at all, and the
    // time spent paused is never counted: the first frame after it starts from zero.
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    // Starts a new frame: reads the clock (or the fixed delta) and advances the times.
    void begin_frame();
    // Game time still owed to the physics steps; the world consumes it.
    double& physics_debt() { return physics_debt_; }

private:
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> last_;
    std::optional<double> fixed_frame_;
    double delta_ = 0, unscaled_delta_ = 0, time_ = 0, unscaled_time_ = 0, physics_debt_ = 0;
    float scale_ = 1;
    bool paused_ = false;
    int target_frame_rate_ = 60;
    std::uint64_t frame_ = 0;
};

} // namespace platform
