/*
 * Work posted by any thread waits in one mutex-guarded queue until a drain takes the whole batch
 * and runs it in posting order.
 */
#include "platform/engine/main_thread.h"

#include "platform/engine/log.h"

#include <exception>
#include <mutex>
#include <string>
#include <vector>

namespace platform {
namespace {

std::mutex& posts_mutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& posts() {
    static std::vector<std::function<void()>> queue;
    return queue;
}

} // namespace

void post_to_main_thread(std::function<void()> work) {
    const std::lock_guard lock(posts_mutex());
    posts().push_back(std::move(work));
}

void run_main_thread_posts() {
    std::vector<std::function<void()>> due;
    {
        const std::lock_guard lock(posts_mutex());
        // Swapping empties the queue so that the lock is released before any work runs; work that
        // posts again would otherwise deadlock on the mutex.
        due.swap(posts());
    }
    for (auto& work : due) {
        // One failing answer must not keep the others from being delivered.
        try {
            work();
        } catch (const std::exception& e) {
            log_error("engine", std::string("a posted answer failed: ") + e.what());
        }
    }
}

} // namespace platform
