/*
 * Posts JSON and waits for the transfer one frame at a time, so the routine is suspended instead
 * of blocking the game. Exchange repeats the post until the reader accepts the body or the status
 * is 501, and reports back through the two callbacks it is given. PostOnce sends a single time and
 * ignores the outcome.
 */
#include "common/Server.h"

#include "common/CDebug.h"
#include "platform/web/web.h"

using namespace platform;

namespace Common {
namespace {

web::Request post_request(std::string uri, std::optional<std::string> body) {
    return {.method = web::Method::Post,
            .url = std::move(uri),
            .body = std::move(body),
            .headers = {{"Content-Type", "application/json"}},
            .timeout_seconds = Server::kTimeoutSeconds,
            .max_body_bytes = Server::kMaxAnswerBytes};
}

Routine until_done(const web::Transfer& transfer) {
    while (!transfer.done()) {
        co_await next_frame();
    }
}

// The crash report's line for a failed exchange: the address and the status, or the reason
// when no HTTP answer came.
std::string failure_line(const std::string& uri, const web::Transfer& transfer) {
    return uri + " " + (transfer.status != 0 ? std::to_string(transfer.status) : transfer.error);
}

} // namespace

Routine Server::Exchange(std::string uri, std::optional<std::string> body, Reader read,
                         std::function<void()> on_bad_answer) {
    for (bool retry = true; retry;) {
        // The body is copied into each request because a retry needs it again.
        auto transfer = web::web().send(post_request(uri, body));
        co_await until_done(*transfer);
        if (transfer->outcome == web::Outcome::Success) {
            try {
                // A false return or a throw leaves retry true, so both lead to the pause and
                // another post.
                retry = !read(transfer->body);
            } catch (const std::exception& e) {
                CDebug::LogError(uri + ": " + e.what());
                on_bad_answer();
            }
        } else {
            if (transfer->status == 501) {
                // Ends the loop without calling either callback; the failure is still logged
                // below.
                retry = false;
            }
            if (transfer->status == 500 && !transfer->body.empty()) {
                CDebug::CrashLog(transfer->body);
            }
            CDebug::CrashLog(failure_line(uri, *transfer));
        }
        transfer.reset();
        if (retry) {
            co_await wait_real_seconds(kRetrySeconds);
        }
    }
}

Routine Server::PostOnce(std::string url, std::string body) {
    auto transfer = web::web().send(post_request(std::move(url), std::move(body)));
    co_await until_done(*transfer);
}

} // namespace Common
