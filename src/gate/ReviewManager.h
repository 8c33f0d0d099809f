// The store-review prompt, at most once per DAYS_PERIOD days. Preparing fetches the review
// information ahead of time (only when a prompt is due); trying launches the dialog with it.
// The time of the last launch attempt is kept in the preferences as a tick count (100 ns units
// since 0001-01-01, UTC) under "cmn_lsttimereviw".
#pragma once

#include "platform/engine/routine.h"
#include "platform/review/review.h"

#include <chrono>
#include <optional>
#include <string>

namespace Common {

class ReviewManager {
public:
    static ReviewManager& Instance();

    inline static int DAYS_PERIOD = 1;
    const std::string _LAST_TIME_REVIEW_KEY = "cmn_lsttimereviw";

    // Sequences, run by the rate-us helper.
    platform::Routine Preapre();
    platform::Routine TryReview();

    bool Preapred() const { return _preapred; }

    // The last launch attempt in ticks; an unreadable value counts as now. Ticks, not a clock
    // time: year 1 lies outside what the system clock can hold.
    long long LastTimeReview() const;
    void SetLastTimeReview(std::chrono::system_clock::time_point at) const;

private:
    platform::review::ReviewService* _reviewManager = nullptr;
    std::optional<platform::review::ReviewInfo> _playReviewInfo;
    bool _preapred = false;
    // Counts preparations, so that only the newest one's answer is taken.
    int _preparation = 0;
};

} // namespace Common
