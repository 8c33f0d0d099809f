// A review service for tests: it keeps each request and launch pending until the test answers.
#pragma once

#include "platform/review/review.h"

#include <vector>

namespace platform::review {

class FakeReview : public ReviewService {
public:
    std::vector<std::function<void(ReviewErrorCode, ReviewInfo)>> requests;
    std::vector<std::function<void(ReviewErrorCode)>> launches;
    // The information each launch was handed.
    std::vector<ReviewInfo> launched;

    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override {
        requests.push_back(std::move(done));
    }
    void LaunchReviewFlow(const ReviewInfo& info,
                          std::function<void(ReviewErrorCode)> done) override {
        launched.push_back(info);
        launches.push_back(std::move(done));
    }
    // Answers the oldest pending request.
    void answer_request(ReviewErrorCode code, ReviewInfo info = {"info"}) {
        auto done = std::move(requests.front());
        requests.erase(requests.begin());
        done(code, std::move(info));
    }
    void answer_launch(ReviewErrorCode code) {
        auto done = std::move(launches.front());
        launches.erase(launches.begin());
        done(code);
    }
};

} // namespace platform::review
