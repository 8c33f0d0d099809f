/*
 * Offers the review prompt in two steps, spaced by DAYS_PERIOD. Preapre checks the stored time and
 * fetches the review info in advance, and TryReview spends that info once and stores the new time.
 * The flag _preapred links them: it is set by a successful Preapre and cleared by the next call of
 * either.
 */
#include "gate/ReviewManager.h"

#include "common/CDebug.h"
#include "gate/UtcClock.h"
#include "platform/prefs/prefs.h"

#include <charconv>
#include <memory>

using namespace platform;
using std::chrono::system_clock;

namespace Common {
namespace {

// Ticks of 100 ns from 0001-01-01 to 1970-01-01.
constexpr long long kUnixEpochTicks = 621355968000000000LL;
using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;

// One second after the start of 1970 gives kUnixEpochTicks + 10000000.
long long to_ticks(system_clock::time_point at) {
    return std::chrono::duration_cast<Ticks>(at.time_since_epoch()).count() + kUnixEpochTicks;
}

// Waits, a frame at a time, until the flag is raised by a service answer.
Routine until(std::shared_ptr<bool> done) {
    // The routine holds its own share of the flag, so the flag lives as long as the wait.
    while (!*done) {
        co_await next_frame();
    }
}

} // namespace

ReviewManager& ReviewManager::Instance() {
    static ReviewManager instance;
    return instance;
}

long long ReviewManager::LastTimeReview() const {
    // With nothing stored the time is tick 0, so the first check sees a very long gap.
    const std::string text = prefs::preferences().get_string(_LAST_TIME_REVIEW_KEY, "0");
    long long ticks = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
    if (error != std::errc() || end != text.data() + text.size()) {
        CDebug::LogError("can't parse " + text + " to long");
        // Unreadable text counts as a review made just now, which makes the elapsed time about
        // zero.
        return to_ticks(UtcNow());
    }
    return ticks;
}

void ReviewManager::SetLastTimeReview(system_clock::time_point at) const {
    prefs::preferences().set_string(_LAST_TIME_REVIEW_KEY, std::to_string(to_ticks(at)));
}

Routine ReviewManager::Preapre() {
    _preapred = false;
    // Numbers this run. If a second Preapre starts while the first waits, the first holds 1 while
    // the counter is 2, and it leaves without touching the newer run's state.
    const int preparation = ++_preparation;
    const Ticks since(to_ticks(UtcNow()) - LastTimeReview());
    if (std::chrono::duration<double, std::ratio<86400>>(since).count() < DAYS_PERIOD) {
        co_return;
    }
    _reviewManager = &review::service();
    // Shared ownership lets the service answer late, even after this routine was stopped, and
    // still write to live memory.
    auto done = std::make_shared<bool>(false);
    auto code = std::make_shared<review::ReviewErrorCode>();
    auto info = std::make_shared<review::ReviewInfo>();
    _reviewManager->RequestReviewFlow(
        [done, code, info](review::ReviewErrorCode c, review::ReviewInfo i) {
            *code = c;
            *info = std::move(i);
            *done = true;
        });
    co_await until(done);
    if (preparation != _preparation) {
        co_return;
    }
    if (*code != review::ReviewErrorCode::NoError) {
        CDebug::LogError(review::error_name(*code));
        co_return;
    }
    _playReviewInfo = *info;
    _preapred = true;
}

Routine ReviewManager::TryReview() {
    if (!_preapred) {
        co_return;
    }
    _preapred = false;
    // Stored before the launch, so a prompt that fails also starts a new waiting period.
    SetLastTimeReview(UtcNow());
    if (!_playReviewInfo || !_reviewManager) {
        co_return;
    }
    auto done = std::make_shared<bool>(false);
    auto code = std::make_shared<review::ReviewErrorCode>();
    _reviewManager->LaunchReviewFlow(*_playReviewInfo, [done, code](review::ReviewErrorCode c) {
        *code = c;
        *done = true;
    });
    co_await until(done);
    _playReviewInfo.reset();
    if (*code != review::ReviewErrorCode::NoError) {
        CDebug::LogError(review::error_name(*code));
    }
}

} // namespace Common
