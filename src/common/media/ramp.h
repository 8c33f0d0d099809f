// A linear volume ramp run inside a sound routine: one write per frame of game time.
#pragma once

#include "platform/engine/routine.h"
#include "platform/engine/world.h"

#include <algorithm>
#include <functional>

namespace Common {

// Writes from `from` to `to` over `duration` seconds, the first value at once and the last one
// exactly; `keep_going` returning false ends it early where it is.
inline platform::Routine Ramp(platform::World& world, float from, float to, float duration,
                              std::function<void(float)> write,
                              std::function<bool()> keep_going = {}) {
    float elapsed = 0;
    while (elapsed < duration) {
        if (keep_going && !keep_going()) {
            co_return;
        }
        write(from + (to - from) * (elapsed / duration));
        co_await platform::next_frame();
        elapsed += world.time().delta();
    }
    write(to);
}

} // namespace Common
