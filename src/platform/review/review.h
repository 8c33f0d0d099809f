// The in-app review service: asks the platform's store to show its rating dialog.
//
// Two asynchronous steps, as the phone's store plugin has them: request a review flow (an answer
// holding review information, or an error code), then launch the flow with that information
// (done, or an error code). Answers reach the game on the main thread, in a later frame. Whether
// a dialog is shown at all is the store's decision.
//
// The desktop has no store: its requests succeed and its launches are only logged.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform::review {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, InvalidRequest, InternalError };

// The name of an error code, as logged.
const char* error_name(ReviewErrorCode code);

// What a successful request hands to the launch.
struct ReviewInfo {
    std::string token;
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // `done` gets exactly one answer, later: an error code, and the information on NoError.
    virtual void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) = 0;
    // `done` gets exactly one answer, later.
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  std::function<void(ReviewErrorCode)> done) = 0;
};

// The desktop's service: every request succeeds, every launch is logged ("review flow launched").
class DesktopReview : public ReviewService {
public:
    void RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info,
                          std::function<void(ReviewErrorCode)> done) override;
};

// The service of this run; the desktop one until another is installed.
ReviewService& service();
// Installs a service; an empty pointer restores the desktop one.
void set_service(std::unique_ptr<ReviewService> replacement);

} // namespace platform::review
