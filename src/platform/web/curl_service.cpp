/*
 * Runs HTTP transfers on libcurl's multi interface without blocking the caller. send() checks the
 * address, loads libcurl on first need, and adds a configured handle to `multi_`; no data moves
 * until poll() performs the group. While poll() runs, on_body() stores the arriving bytes, and
 * complete() then judges the result, frees the handle and calls the caller's callback. Each
 * transfer's bookkeeping lives in one Running entry, tied to the caller's Transfer by a weak
 * pointer, so dropping the Transfer cancels the work. The service takes no lock, so its calls must
 * not overlap across threads.
 */
#include "platform/engine/shared_libraries.h"
#include "platform/web/web.h"

// Calls go through the functions looked up below, which curl's checking macros would hide.
#define CURL_DISABLE_TYPECHECK
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <curl/curl.h>
#include <list>
#include <mutex>
#include <system_error>

namespace platform::web {
namespace {

namespace fs = std::filesystem;

// Schemes a transfer may use, also after a redirect.
constexpr const char* kAllowedSchemes = "http,https";

// State of one transfer that libcurl points into: it receives this object's address and reads
// `request_body` and `headers` in place. An entry must therefore not move or go away before
// release() has freed its handle.
struct Running {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::weak_ptr<Transfer> owner;
    // Valid while `owner` has not expired; poll() drops expired transfers before it moves any.
    Transfer* result = nullptr;
    std::string request_body;
    std::size_t cap = 0;
    std::size_t received = 0;
    std::optional<fs::path> file_path;
    std::function<void(const Transfer&)> on_done;
    // Null when the answer is collected in memory; on_body() picks the destination by it.
    std::FILE* file = nullptr;
    bool write_failed = false;
};

// Called by libcurl for each piece of the body. Returning fewer bytes than were offered makes
// libcurl abort the transfer with CURLE_WRITE_ERROR, which is how both failures below stop it.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& run = *static_cast<Running*>(user);
    const std::size_t bytes = size * count;
    // The check comes before anything is stored, so the cap is never exceeded. With a cap of 1000
    // and 900 received, a piece of 100 is kept and one of 101 ends the transfer.
    if (run.received + bytes > run.cap) {
        run.result->too_large = true;
        return 0;
    }
    run.received += bytes;
    if (run.file) {
        if (std::fwrite(data, 1, bytes, run.file) != bytes) {
            run.write_failed = true;
            return 0;
        }
    } else {
        run.result->body.append(data, bytes);
    }
    return bytes;
}

// CURLE_OK only says that an answer arrived, so the status decides then: 204 is a success, 404 a
// protocol error. For other codes the status is ignored.
Outcome judge(CURLcode code, long status, const Running& run) {
    if (code == CURLE_OK) {
        return status >= 200 && status < 300 ? Outcome::Success : Outcome::ProtocolError;
    }
    switch (code) {
    case CURLE_WRITE_ERROR:
        return Outcome::DataProcessingError;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_TOO_MANY_REDIRECTS:
        return Outcome::ProtocolError;
    default:
        return run.write_failed ? Outcome::DataProcessingError : Outcome::ConnectionError;
    }
}

// Whether the address starts with a scheme the service sends to.
bool http_address(std::string_view url) {
    const auto starts = [&](std::string_view scheme) {
        return url.size() > scheme.size() &&
               std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
                   return a == std::tolower(static_cast<unsigned char>(b));
               });
    };
    return starts("http://") || starts("https://");
}

// The libcurl functions the service calls, looked up when the first request is sent rather
// than linked into the program: libcurl and the libraries it brings (TLS, SSH, LDAP, Kerberos)
// cost every run about 6 MB of memory and 6 ms of start-up, and many runs send nothing.
struct Curl {
    decltype(&::curl_global_init) global_init;
    decltype(&::curl_global_cleanup) global_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The library's name has stayed the same through every version that has these functions.
constexpr const char* kCurlLibrary = "libcurl.so.4";

// Loads libcurl once, from any thread; null when it or a function is missing, and then `error`
// says which (the same every call).
const Curl* load_curl(std::string& error) {
    // All three are static, so the returned table outlives the call, and a failed load is
    // remembered instead of being tried again.
    static std::once_flag once;
    static Curl curl{};
    static std::string failure;
    std::call_once(once, [] {
        // Kept open for the rest of the run, like the transfers' state inside it.
        SharedLibraries library("web", {kCurlLibrary});
        library.find(curl.global_init, "curl_global_init");
        library.find(curl.global_cleanup, "curl_global_cleanup");
        library.find(curl.multi_init, "curl_multi_init");
        library.find(curl.multi_cleanup, "curl_multi_cleanup");
        library.find(curl.multi_add_handle, "curl_multi_add_handle");
        library.find(curl.multi_remove_handle, "curl_multi_remove_handle");
        library.find(curl.multi_perform, "curl_multi_perform");
        library.find(curl.multi_info_read, "curl_multi_info_read");
        library.find(curl.easy_init, "curl_easy_init");
        library.find(curl.easy_cleanup, "curl_easy_cleanup");
        library.find(curl.easy_setopt, "curl_easy_setopt");
        library.find(curl.easy_getinfo, "curl_easy_getinfo");
        library.find(curl.easy_strerror, "curl_easy_strerror");
        library.find(curl.slist_append, "curl_slist_append");
        library.find(curl.slist_free_all, "curl_slist_free_all");
        failure = library.error();
    });
    // Overwrites the caller's text on success too, with an empty string.
    error = failure;
    return failure.empty() ? &curl : nullptr;
}

class CurlService final : public WebService {
public:
    // Aborts whatever is still running: partial files are removed and no callback is called. The
    // handles leave the group before it is cleaned up, the order libcurl asks for. If no request
    // ever got past start(), `multi_` is null and there is nothing to undo in libcurl.
    ~CurlService() override {
        for (auto& run : running_) {
            release(run, false);
        }
        if (multi_ != nullptr) {
            curl_->multi_cleanup(multi_);
            curl_->global_cleanup();
        }
    }

    // Failures found here give back a Transfer that is already done, and its entry is taken off
    // the list again, so poll() never meets an entry without a handle.
    std::shared_ptr<const Transfer> send(Request request) override {
        auto result = std::make_shared<Transfer>();
        Running& run = running_.emplace_back();
        run.result = result.get();
        run.owner = result;
        run.cap = request.max_body_bytes;
        run.on_done = std::move(request.on_done);
        // Refused here as libcurl would refuse them, without loading it: a run whose addresses
        // are not set sends nothing.
        if (!http_address(request.url)) {
            finish(run, Outcome::ProtocolError,
                   "not an http or https address: '" + request.url + "'");
            running_.pop_back();
            return result;
        }
        // Needs no release() on failure, as neither a handle nor a file exists yet.
        if (std::string why; !start(why)) {
            finish(run, Outcome::ConnectionError, why);
            running_.pop_back();
            return result;
        }
        run.easy = curl_->easy_init();
        // The handle is made first, so no file is created or emptied when libcurl cannot provide
        // one.
        if (!run.easy || !open_file(run, request)) {
            finish(run, Outcome::DataProcessingError,
                   run.easy ? "cannot write the answer's file" : "cannot start a transfer");
            release(run, false);
            running_.pop_back();
            return result;
        }
        configure(run, request);
        curl_->multi_add_handle(multi_, run.easy);
        return result;
    }

    void poll() override {
        // Also covers the time before the first request, when `curl_` and `multi_` are still null.
        if (running_.empty()) {
            return;
        }
        // Transfers whose caller gave up are aborted and leave no file behind.
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->owner.expired()) {
                release(*it, false);
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
        // libcurl requires this count of unfinished transfers; the messages below tell which ones
        // ended.
        int still = 0;
        curl_->multi_perform(multi_, &still);
        int left = 0;
        while (CURLMsg* msg = curl_->multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            // Copied out first, because the message is no longer valid once complete() has removed
            // the handle from the group.
            CURL* easy = msg->easy_handle;
            const CURLcode code = msg->data.result;
            // The callback in complete() may call send(), which appends to the list; a std::list
            // keeps `it` valid through that. The loop breaks after the erase because `it` is gone
            // then.
            for (auto it = running_.begin(); it != running_.end(); ++it) {
                if (it->easy == easy) {
                    complete(*it, code);
                    running_.erase(it);
                    break;
                }
            }
        }
    }

    std::size_t running() const override { return running_.size(); }

private:
    // Loads libcurl and makes the transfer group on the first request.
    bool start(std::string& error) {
        // A group exists only after a full start, so this doubles as the "already started" mark.
        // If making the group fails, it stays null and the next request tries again.
        if (multi_ != nullptr) {
            return true;
        }
        curl_ = load_curl(error);
        if (curl_ == nullptr) {
            return false;
        }
        curl_->global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_->multi_init();
        if (multi_ == nullptr) {
            // Balances the global_init above, so each later attempt starts from an even count.
            curl_->global_cleanup();
            error = "cannot start a transfer";
            return false;
        }
        return true;
    }

    static bool open_file(Running& run, const Request& request) {
        if (!request.into_file) {
            return true;
        }
        // Set before the file is opened, so that release() knows which path to remove if anything
        // fails from here on.
        run.file_path = request.into_file;
        std::error_code ec;
        fs::create_directories(run.file_path->parent_path(), ec);
        // Opening with "wb" empties an existing file, so the old content is lost even if the
        // transfer fails later.
        run.file = std::fopen(run.file_path->c_str(), "wb");
        return run.file != nullptr;
    }

    // libcurl copies the address, but neither the POST body nor the header list; those two are
    // kept in `run` until release(). Numbers are passed as long because setopt is variadic and
    // reads that type.
    void configure(Running& run, Request& request) const {
        CURL* easy = run.easy;
        curl_->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
        curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedSchemes);
        curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A sixth redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS, which judge() counts
        // as a protocol error.
        curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        // Keeps libcurl from using signals for its time-outs, which would affect the whole
        // process.
        curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // Local addresses are reached directly even when the environment sets a proxy.
        curl_->easy_setopt(easy, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
        curl_->easy_setopt(easy, CURLOPT_WRITEDATA, &run);
        if (request.timeout_seconds > 0) {
            // Seconds become whole milliseconds: 2.5 gives 2500.
            curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                               static_cast<long>(request.timeout_seconds * 1000));
        }
        if (request.stall_seconds > 0) {
            // Stalled means slower than 1 byte per second for the given time. Fractions are cut
            // and 1 second is the least: 2.9 gives 2, and 0.5 gives 1 because 0 would switch the
            // check off.
            curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
            curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                               std::max(1L, static_cast<long>(request.stall_seconds)));
        }
        if (request.method == Method::Post) {
            curl_->easy_setopt(easy, CURLOPT_POST, 1L);
            run.request_body = request.body.value_or("");
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, run.request_body.c_str());
            // The explicit size lets the body contain zero bytes, at which libcurl would otherwise
            // stop.
            curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE,
                               static_cast<long>(run.request_body.size()));
        }
        for (const auto& [name, value] : request.headers) {
            run.headers = curl_->slist_append(run.headers, (name + ": " + value).c_str());
        }
        if (run.headers) {
            curl_->easy_setopt(easy, CURLOPT_HTTPHEADER, run.headers);
        }
    }

    // Reads the status while the handle still exists, settles outcome and error text, frees
    // everything, and publishes the result last.
    void complete(Running& run, CURLcode code) {
        long status = 0;
        curl_->easy_getinfo(run.easy, CURLINFO_RESPONSE_CODE, &status);
        run.result->status = status;
        Outcome outcome = judge(code, status, run);
        std::string error;
        // Size and write failures come first: both reach this point as CURLE_WRITE_ERROR, whose
        // general text would hide the cause.
        if (run.result->too_large) {
            error = "answer larger than " + std::to_string(run.cap) + " bytes";
        } else if (run.write_failed) {
            error = "cannot write " + run.file_path->string();
        } else if (code != CURLE_OK) {
            error = curl_->easy_strerror(code);
        } else if (outcome != Outcome::Success) {
            error = "HTTP " + std::to_string(status);
        }
        // Buffered data may reach the disk only on closing, so a full disk can show up here and
        // turn a success into a failure. The pointer is cleared so that release() does not close
        // the file twice.
        if (run.file && std::fclose(std::exchange(run.file, nullptr)) != 0 &&
            outcome == Outcome::Success) {
            outcome = Outcome::DataProcessingError;
            error = "cannot write " + run.file_path->string();
        }
        if (run.result->too_large) {
            run.result->body.clear();
        }
        const bool keep_file = outcome == Outcome::Success;
        // Comes before the callback, which then finds the file closed and either complete or
        // removed.
        release(run, keep_file);
        finish(run, outcome, error);
        if (run.on_done) {
            run.on_done(*run.result);
        }
    }

    static void finish(Running& run, Outcome outcome, std::string error) {
        run.result->error = std::move(error);
        run.result->outcome = outcome;
    }

    // Frees what the entry holds and clears the pointers, so fields never set are skipped. The
    // handle goes before the header list it refers to, and the file is closed before it is
    // removed.
    void release(Running& run, bool keep_file) {
        if (run.easy) {
            curl_->multi_remove_handle(multi_, run.easy);
            curl_->easy_cleanup(std::exchange(run.easy, nullptr));
        }
        if (run.headers != nullptr) {
            curl_->slist_free_all(std::exchange(run.headers, nullptr));
        }
        if (run.file) {
            std::fclose(std::exchange(run.file, nullptr));
        }
        if (run.file_path && !keep_file) {
            std::error_code ec;
            fs::remove(*run.file_path, ec);
        }
    }

    const Curl* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    // A list, because libcurl holds the address of each entry and a vector would move them as it
    // grows.
    std::list<Running> running_;
};

// The one slot that web() and set_web() share, created on first use so it does not depend on the
// order of static initialisation.
std::unique_ptr<WebService>& installed() {
    static std::unique_ptr<WebService> service;
    return service;
}

} // namespace

std::unique_ptr<WebService> make_curl_service() {
    return std::make_unique<CurlService>();
}

WebService& web() {
    auto& service = installed();
    if (!service) {
        service = make_curl_service();
    }
    return *service;
}

// Destroys the previous service, so references taken from web() earlier must not be used
// afterwards. A curl service replaced this way aborts its running transfers.
void set_web(std::unique_ptr<WebService> service) {
    installed() = std::move(service);
}

} // namespace platform::web
