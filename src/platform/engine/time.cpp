#include "platform/engine/time.h"

#include <algorithm>

namespace platform {

void Time::set_paused(bool paused) {
    if (paused != paused_) {
        // The clock restarts from the next frame on, so the pause itself is never played.
        last_.reset();
    }
    paused_ = paused;
}

void Time::begin_frame() {
    double real;
    if (paused_) {
        real = 0;
    } else if (fixed_frame_) {
        real = *fixed_frame_;
    } else {
        const auto now = Clock::now();
        real = last_ ? std::chrono::duration<double>(now - *last_).count() : 0.0;
        last_ = now;
    }
    unscaled_delta_ = std::min(real, max_delta);
    delta_ = unscaled_delta_ * scale_;
    unscaled_time_ += unscaled_delta_;
    time_ += delta_;
    physics_debt_ += delta_;
    ++frame_;
}

} // namespace platform
