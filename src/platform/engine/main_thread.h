// Handing work from other threads to the main thread.
//
// A service whose answer is made on a worker thread (a file read, an identifier lookup) posts a
// function here; the world runs every posted function at the start of its next frame (frame
// step 2), so the answer reaches the game on the main thread, between two frames' updates.
#pragma once

#include <functional>

namespace platform {

// Queues `work` to run on the main thread at the start of the next frame; safe from any thread.
void post_to_main_thread(std::function<void()> work);

// Runs what was posted so far, in posting order (the world calls this each frame). Work posted
// while it runs waits for the next call.
void run_main_thread_posts();

} // namespace platform
