/*
 * Keeps calls in lists a test can read and splits the dependency check in two:
 * check_and_fix_dependencies parks the callback, and answer later runs it on the test's own stack.
 */
#include "platform/backend/fake_backend.h"

#include "platform/engine/main_thread.h"

namespace platform::backend {

void FakeBackend::initialize(std::string environment, std::function<void(bool started)> done) {
    environments.push_back(std::move(environment));
    post_to_main_thread([started = core_starts, done = std::move(done)] {
        if (done) {
            done(started);
        }
    });
}

void FakeBackend::check_and_fix_dependencies(std::function<void(DependencyStatus)> done) {
    ++checks;
    asked_ = true;
    pending_ = std::move(done);
}

void FakeBackend::log_event(std::string_view name, std::vector<EventParameter> parameters) {
    events.push_back(
        {user_ids.empty() ? std::string() : user_ids.back(), std::string(name), parameters});
}

bool FakeBackend::answer(DependencyStatus status) {
    if (!asked_) {
        return false;
    }
    asked_ = false;
    // Readiness latches: Unavailable after an earlier Available leaves it true.
    ready_ = ready_ || status == DependencyStatus::Available;
    // Moved out and cleared before the call, so a callback that starts a new check does not have
    // it wiped.
    auto done = std::move(pending_);
    pending_ = nullptr;
    if (done) {
        done(status);
    }
    return true;
}

} // namespace platform::backend
