// Runs a test world frame by frame until a routine has ended.
#pragma once

#include "test_world.h"

namespace testing_support {

// Steps `world` until the routine `handle` has ended; the number of frames it took, at most
// `limit`.
inline int FramesUntilEnded(TestWorld& world, platform::RoutineHandle handle, int limit = 1000) {
    int frames = 0;
    while (world->is_running(handle) && frames < limit) {
        world.frames(1);
        ++frames;
    }
    return frames;
}

} // namespace testing_support
