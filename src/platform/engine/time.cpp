#include "platform/engine/time.h"

#include <algorithm>

namespace platform {

void Time::begin_frame() {
    double real;
    if (fixed_frame_) {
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
