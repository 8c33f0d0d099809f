/*
 * Holds the review service in use, creating the desktop one on first access, and implements that
 * desktop service, which answers each call with success through the main thread's queue.
 */
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/review/review.h"

#include <utility>

namespace platform::review {
namespace {

std::unique_ptr<ReviewService>& installed() {
    static std::unique_ptr<ReviewService> current = std::make_unique<DesktopReview>();
    return current;
}

} // namespace

const char* error_name(ReviewErrorCode code) {
    switch (code) {
    case ReviewErrorCode::NoError:
        return "NoError";
    case ReviewErrorCode::PlayStoreNotFound:
        return "PlayStoreNotFound";
    case ReviewErrorCode::InvalidRequest:
        return "InvalidRequest";
    case ReviewErrorCode::InternalError:
        return "InternalError";
    }
    return "Unknown";
}

void DesktopReview::RequestReviewFlow(std::function<void(ReviewErrorCode, ReviewInfo)> done) {
    // Posted rather than called directly, so the answer cannot arrive while the caller is still
    // inside its request.
    post_to_main_thread(
        [done = std::move(done)] { done(ReviewErrorCode::NoError, ReviewInfo{"desktop"}); });
}

void DesktopReview::LaunchReviewFlow(const ReviewInfo&, std::function<void(ReviewErrorCode)> done) {
    log_info("review", "review flow launched");
    post_to_main_thread([done = std::move(done)] { done(ReviewErrorCode::NoError); });
}

ReviewService& service() {
    return *installed();
}

// The previous service is destroyed here, so references obtained earlier from service() must not
// be used afterwards.
void set_service(std::unique_ptr<ReviewService> replacement) {
    installed() = replacement ? std::move(replacement) : std::make_unique<DesktopReview>();
}

} // namespace platform::review
