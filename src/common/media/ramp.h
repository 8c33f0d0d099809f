// A linear volume ramp run inside a sound routine: the animation library's number sequence,
// written once per frame of game time.
#pragma once

#include "common/animation/Animators.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"

#include <functional>

namespace Common {

// Writes from `from` to `to` over `duration` seconds, the last value exactly; `keep_going`
// returning false ends it early where it is.
inline platform::Routine Ramp(platform::World& world, float from, float to, float duration,
                              std::function<void(float)> write,
                              std::function<bool()> keep_going = {}) {
    FloatSequence ramp = Animators::AnimateNumber(world.time(), from, to, duration);
    while (ramp->Step()) {
        if (keep_going && !keep_going()) {
            co_return;
        }
        write(ramp->Current());
        co_await platform::next_frame();
    }
}

} // namespace Common
