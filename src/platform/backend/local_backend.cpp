/*
 * Does the backend's work on the local machine: events become JSON lines in analytics.jsonl,
 * exceptions and log lines go to crash-report.log, and append does the writing for both. Two
 * settings read in the constructor decide how start-up and the dependency check end, and both
 * answers are posted to the main thread. The process-wide backend sits in a function-local static
 * that starts as a LocalBackend without a folder, so backend() has an object to return before
 * set_backend is called.
 */
#include "platform/backend/backend.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/settings.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

namespace platform::backend {
namespace {

std::string utc_now() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The format takes 20 characters and a terminator for a four-digit year, so 32 is enough.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

// One entry per line: line breaks inside a message are written as "\n".
std::string one_line(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    }
    return out;
}

std::unique_ptr<Backend>& installed() {
    static std::unique_ptr<Backend> current = std::make_unique<LocalBackend>("");
    return current;
}

} // namespace

std::string_view status_name(DependencyStatus status) {
    return status == DependencyStatus::Available ? "available" : "unavailable";
}

LocalBackend::LocalBackend(std::filesystem::path data_folder)
    : folder_(std::move(data_folder)), fail_(settings().get<bool>("backend.fail", false)),
      core_fail_(settings().get<bool>("backend.coreFail", false)) {}

void LocalBackend::initialize(std::string environment, std::function<void(bool started)> done) {
    environment_ = std::move(environment);
    if (core_fail_) {
        log_error("backend",
                  "the services core did not start for the environment '" + environment_ + "'");
    } else {
        log_info("backend", "local backend started for the environment '" + environment_ + "'");
    }
    post_to_main_thread([started = !core_fail_, done = std::move(done)] {
        if (done) {
            done(started);
        }
    });
}

void LocalBackend::check_and_fix_dependencies(std::function<void(DependencyStatus)> done) {
    const DependencyStatus status =
        fail_ ? DependencyStatus::Unavailable : DependencyStatus::Available;
    // Captures ready_ and not this, so the callback does not reach into the backend object. The
    // flag is raised before done runs, and a later failure does not lower it.
    post_to_main_thread([ready = ready_, status, done = std::move(done)] {
        *ready = *ready || status == DependencyStatus::Available;
        if (done) {
            done(status);
        }
    });
}

void LocalBackend::log_event(std::string_view name, std::vector<EventParameter> parameters) {
    // Parameters start as an empty object, so an event without any is written with {} and not
    // null. If a name occurs twice, the later value wins.
    nlohmann::ordered_json line = {{"time", utc_now()},
                                   {"userId", user_id_},
                                   {"name", std::string(name)},
                                   {"parameters", nlohmann::ordered_json::object()}};
    for (auto& p : parameters) {
        line["parameters"][p.name] = std::move(p.value);
    }
    // Replacing bad bytes keeps one odd parameter from losing the whole event.
    append("analytics.jsonl", line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void LocalBackend::record_exception(std::string_view what) {
    append("crash-report.log", utc_now() + " non-fatal: " + one_line(what));
}

void LocalBackend::log(std::string_view line) {
    append("crash-report.log", utc_now() + " log: " + one_line(line));
}

void LocalBackend::append(const std::string& file, const std::string& line) {
    if (folder_.empty()) {
        return;
    }
    std::ofstream out(folder_ / file, std::ios::app);
    out << line << '\n';
    // Flushed before the check below, because a failed write may show up in the stream state only
    // once the buffer is pushed out.
    out.flush();
    if (!out) {
        // Logs once per run of failures: fail, fail, success, fail gives two errors.
        if (!write_failing_) {
            log_error("backend", (folder_ / file).string() + ": cannot write");
        }
        write_failing_ = true;
        return;
    }
    write_failing_ = false;
}

Backend& backend() {
    return *installed();
}

void set_backend(std::unique_ptr<Backend> backend) {
    // A null argument installs a folderless LocalBackend, so backend() has no null to dereference.
    // The replaced backend is destroyed here, and references taken from backend() earlier end with
    // it.
    installed() = backend ? std::move(backend) : std::make_unique<LocalBackend>("");
}

} // namespace platform::backend
