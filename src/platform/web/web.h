// Web requests: GET and POST with a raw body, headers and a time-out, the answer collected in
// memory or streamed into a file. Nothing here blocks: send() starts a transfer and poll(), which
// the frame loop calls once per frame, moves every running transfer forward and marks finished
// ones done. Callers watch their Transfer from a routine.
//
// Only http and https addresses are fetched, also when the server redirects; anything else ends
// the transfer with a protocol error. An answer larger than its cap is cut off while it arrives
// and discarded (the file is removed), as is the partial file of any transfer that does not
// succeed or that its caller drops before it ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::web {

// How a transfer ended, in the terms the game's web client judges it by.
enum class Outcome {
    InProgress,
    // An HTTP answer with a 2xx status.
    Success,
    // No HTTP answer: no server, refused, timed out or stalled.
    ConnectionError,
    // An HTTP answer with an error status, or an address or redirect that is refused.
    ProtocolError,
    // The answer arrived but could not be kept: too large, or its file could not be written.
    DataProcessingError,
};

enum class Method { Get, Post };

struct Transfer;

struct Request {
    Method method = Method::Get;
    std::string url;
    // Sent as the raw body when set; a POST without one sends no body at all.
    std::optional<std::string> body;
    std::vector<std::pair<std::string, std::string>> headers;
    // Whole-transfer time-out; 0 means none.
    double timeout_seconds = 0;
    // A transfer that receives nothing for this long ends as a connection error; 0 means never.
    double stall_seconds = 0;
    // When set, the answer body goes into this file instead of memory.
    std::optional<std::filesystem::path> into_file;
    // Largest answer body kept, in bytes.
    std::size_t max_body_bytes = 1 << 20;
    // Called by poll() on the main thread once the transfer has ended (not when it is dropped).
    std::function<void(const Transfer&)> on_done;
};

// One transfer's progress and result, written only by the service's poll().
struct Transfer {
    Outcome outcome = Outcome::InProgress;
    // The HTTP status, 0 when no answer arrived.
    long status = 0;
    // The answer body when it was collected in memory.
    std::string body;
    // What went wrong, for logs; empty on success.
    std::string error;
    // The answer was larger than the request's cap.
    bool too_large = false;

    bool done() const { return outcome != Outcome::InProgress; }
};

class WebService {
public:
    virtual ~WebService() = default;
    // Starts a transfer. Dropping the returned pointer before it is done aborts the transfer.
    virtual std::shared_ptr<const Transfer> send(Request request) = 0;
    // Moves running transfers forward without waiting; called once per frame.
    virtual void poll() = 0;
    // Transfers still running.
    virtual std::size_t running() const = 0;
};

// The libcurl service of the desktop.
std::unique_ptr<WebService> make_curl_service();

// The service the game sends through; until one is installed, a curl service made on first use.
WebService& web();
// Installs the process-wide service; nullptr goes back to a fresh curl service on next use.
void set_web(std::unique_ptr<WebService> service);

} // namespace platform::web
