/*
 * Serves string values from three layers: FetchAsync fills fetched_ through finish_fetch,
 * ActivateAsync copies that over active_ and saves it, and GetString looks in active_ and then in
 * defaults_. SetDefaultsAsync has to come before FetchAsync, which throws otherwise. last_success_
 * and network_fetches_ decide whether a fetch is answered from the cache, refused or sent, and
 * info_ holds the result for callers to read.
 */
#include "platform/backend/remote_config.h"

#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/reflection.h"
#include "platform/engine/settings.h"
#include "platform/files/data_folder.h"
#include "platform/files/files.h"
#include "platform/web/web.h"

#include <stdexcept>

namespace platform::backend {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::string>;

constexpr std::string_view kModule = "remote-config";
constexpr double kTimeoutSeconds = 10;
constexpr std::size_t kMaxDocumentBytes = 256 * 1024;

// The document's members as strings: texts as they are, other values as their JSON.
Values read_values(const Json& doc) {
    Values values;
    for (const auto& [key, value] : doc.items()) {
        // The text "false" stays false without quotes, and the JSON values true and 5 become
        // "true" and "5", so callers cannot tell a text from a number or flag.
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    }
    return values;
}

std::optional<Json> read_json_file(const fs::path& file) {
    const files::ReadResult read = files::read_file(file, files::kMaxDataFileBytes);
    if (!read.bytes) {
        // A missing file is normal before the first activation, so it is not logged.
        if (!read.missing) {
            log_error(kModule, file.string() + " " + read.error + "; starting from defaults");
        }
        return std::nullopt;
    }
    Json doc;
    try {
        doc = files::parse_json<Json>(*read.bytes);
    } catch (const files::JsonSyntaxError&) {
        // Reported below like any other file that does not hold an object.
    }
    if (!doc.is_object()) {
        log_error(kModule, file.string() + ": not a remote-config file; starting from defaults");
        return std::nullopt;
    }
    return doc;
}

} // namespace

RemoteConfig::RemoteConfig(fs::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    url_ = settings().get<std::string>("remoteConfig.url", "");
    fetches_per_hour_ = settings().get<int>("remoteConfig.fetchesPerHour", 5);
    // A file whose "active" is absent or not an object leaves active_ empty, and lookups then fall
    // through to the defaults.
    if (auto doc = file_.empty() ? std::nullopt : read_json_file(file_)) {
        if (auto active = doc->find("active"); active != doc->end() && active->is_object()) {
            active_ = read_values(*active);
        }
    }
}

void RemoteConfig::SetDefaultsAsync(Values defaults, std::function<void()> done) {
    // Replaces the whole map: keys of an earlier call that are absent from this one are gone.
    defaults_ = std::move(defaults);
    defaults_set_ = true;
    if (done) {
        post_to_main_thread(std::move(done));
    }
}

void RemoteConfig::FetchAsync(double cache_expiration_seconds,
                              std::function<void(FetchTask)> done) {
    if (!defaults_set_) {
        throw std::runtime_error("remote config fetched before its defaults were set");
    }
    const auto now = clock_();
    // The comparison is strict: with an expiration of 60, a call 59 seconds after the last success
    // is answered here, and one at exactly 60 goes on. This path does not count towards the hourly
    // limit.
    if (last_success_ &&
        now - *last_success_ < std::chrono::duration<double>(cache_expiration_seconds)) {
        info_ = {};
        // Called without a check for empty, unlike in SetDefaultsAsync, so callers must pass a
        // callable done.
        post_to_main_thread([done = std::move(done)] { done(FetchTask::Completed); });
        return;
    }
    // A sliding hour: with a limit of 5 and fetches at minutes 0, 10, 20, 30 and 40, one at minute
    // 50 is refused with an end time of minute 60. At minute 60 the first entry is dropped and a
    // fetch passes.
    std::erase_if(network_fetches_, [&](auto at) { return now - at >= std::chrono::hours(1); });
    if (static_cast<int>(network_fetches_.size()) >= fetches_per_hour_) {
        info_ = {.lastFetchStatus = LastFetchStatus::Failure,
                 .lastFetchFailureReason = FetchFailureReason::Throttled,
                 .throttledEndTime = network_fetches_.front() + std::chrono::hours(1)};
        post_to_main_thread([done = std::move(done)] { done(FetchTask::Faulted); });
        return;
    }
    // Counted when sent, so fetches that fail use up the allowance too.
    network_fetches_.push_back(now);
    info_.lastFetchStatus = LastFetchStatus::Pending;
    // The transfer keeps itself alive through its callback until it ends.
    auto transfer = std::make_shared<std::shared_ptr<const web::Transfer>>();
    *transfer = web::web().send(
        {.url = url_,
         .timeout_seconds = kTimeoutSeconds,
         .max_body_bytes = kMaxDocumentBytes,
         .on_done = [this, alive = std::weak_ptr<int>(alive_), transfer,
                     done = std::move(done)](const web::Transfer& t) mutable {
             // Must stay ahead of any use of this, which dangles once the service is destroyed. In
             // that case done is not called.
             if (alive.expired()) {
                 return;
             }
             const int status = t.outcome == web::Outcome::Success ? static_cast<int>(t.status) : 0;
             // With no address set the game is simply offline; nothing to warn about.
             if (status == 0 && !url_.empty()) {
                 log_warning(kModule, url_ + ": " + t.error);
             }
             finish_fetch(status, t.body, std::move(done));
             // Comes last because t.body is still read by finish_fetch, and this lets go of the
             // transfer.
             transfer->reset();
         }});
}

void RemoteConfig::finish_fetch(int status, const std::string& body,
                                std::function<void(FetchTask)> done) {
    // With exceptions off, bad JSON yields a discarded value, and status 0 yields null. Neither is
    // an object, so one check covers both.
    const Json doc = status ? Json::parse(body, nullptr, false) : Json();
    if (!doc.is_object()) {
        if (status) {
            log_error(kModule, url_ + ": the answer is not a JSON object");
        }
        // fetched_ and last_success_ stay as they were, so an earlier document can still be
        // activated.
        info_ = {.lastFetchStatus = LastFetchStatus::Failure,
                 .lastFetchFailureReason = FetchFailureReason::Error};
        done(FetchTask::Faulted);
        return;
    }
    fetched_ = read_values(doc);
    // Read anew: the cache age counts from the answer, while the throttle counts from the sending.
    last_success_ = clock_();
    info_ = {};
    done(FetchTask::Completed);
}

void RemoteConfig::ActivateAsync() {
    if (!fetched_) {
        return;
    }
    // Replaces the whole map, so a key dropped from the new document falls back to its default.
    // fetched_ is kept, and a repeated call activates the same values again.
    active_ = *fetched_;
    save();
}

std::string RemoteConfig::GetString(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) {
        return it->second;
    }
    auto it = defaults_.find(key);
    return it == defaults_.end() ? "" : it->second;
}

void RemoteConfig::save() const {
    if (file_.empty()) {
        return;
    }
    // Writes the shape the constructor reads back. If it fails, the new values still hold in
    // memory for this run.
    if (auto error = files::write_atomically(file_, Json{{"active", active_}}.dump(1) + "\n")) {
        log_error(kModule, "cannot write " + file_.string() + ": " + *error);
    }
}

namespace {
std::unique_ptr<RemoteConfig>& installed() {
    static std::unique_ptr<RemoteConfig> service;
    return service;
}
} // namespace

RemoteConfig& remote_config() {
    auto& service = installed();
    if (!service) {
        service = std::make_unique<RemoteConfig>(files::data_folder() / "remote-config.json");
    }
    return *service;
}

void set_remote_config(std::unique_ptr<RemoteConfig> service) {
    // Destroying the old service also expires its alive_, which silences its fetches still under
    // way. References from remote_config() must not be kept across this call.
    installed() = std::move(service);
}

} // namespace platform::backend
