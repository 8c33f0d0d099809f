// The hosted backend: its core and dependency check, analytics and crash reporting.
//
// The game reaches it through backend(). On the desktop it is a local backend that keeps
// everything in the data folder and sends nothing anywhere:
//
//   analytics.jsonl   one JSON object per line and event:
//                     {"time":"2026-12-24T00:10:05Z","userId":"…","name":"qv_cp_x_dsply",
//                      "parameters":{"level":"Original"}}
//   crash-report.log  one line per non-fatal exception or log line:
//                     2026-12-24T00:10:05Z non-fatal: <what>
//                     2026-12-24T00:10:05Z log: <line>
//
// Settings read at creation: "backend.fail" (true: the dependency check answers "unavailable",
// so the game leaves the backend unused for the run) and "backend.coreFail" (true: the services
// core reports that it could not start).
//
// Answers of the core's start and the dependency check come asynchronously, on the main thread, at
// the start of a later frame (platform/engine/main_thread.h); never inside the call that asked.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::backend {

// The outcome of the dependency check; only Available lets the backend be used.
enum class DependencyStatus { Available, Unavailable };

// The name a status is reported by: "available" or "unavailable".
std::string_view status_name(DependencyStatus status);

// One named parameter of an analytics event; the value is kept as text.
struct EventParameter {
    std::string name;
    std::string value;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Starts the hosted services core for an environment ("production", "development"); `done`
    // learns on the main thread, in a later frame, whether it started.
    virtual void initialize(std::string environment, std::function<void(bool started)> done) = 0;
    // Checks (and where it can, fixes) what the backend needs; `done` gets the outcome on the
    // main thread in a later frame. Once an answer was Available, ready() is true.
    virtual void check_and_fix_dependencies(std::function<void(DependencyStatus)> done) = 0;
    // Whether a dependency check answered Available in this run.
    virtual bool ready() const = 0;

    // Analytics: the user id written with every later event.
    virtual void set_user_id(std::string id) = 0;
    // Analytics: records one event.
    virtual void log_event(std::string_view name, std::vector<EventParameter> parameters = {}) = 0;

    // Crash reporting: records a non-fatal exception.
    virtual void record_exception(std::string_view what) = 0;
    // Crash reporting: adds a line to the log sent with the next report.
    virtual void log(std::string_view line) = 0;
};

// The desktop backend: files in `data_folder` (none written when it is empty).
class LocalBackend : public Backend {
public:
    // Reads its settings now.
    explicit LocalBackend(std::filesystem::path data_folder);

    void initialize(std::string environment, std::function<void(bool started)> done) override;
    void check_and_fix_dependencies(std::function<void(DependencyStatus)> done) override;
    bool ready() const override { return *ready_; }
    void set_user_id(std::string id) override { user_id_ = std::move(id); }
    void log_event(std::string_view name, std::vector<EventParameter> parameters) override;
    void record_exception(std::string_view what) override;
    void log(std::string_view line) override;

    // The environment given to initialize(), "" before.
    const std::string& environment() const { return environment_; }

private:
    void append(const std::string& file, const std::string& line);

    std::filesystem::path folder_;
    bool fail_ = false;
    bool core_fail_ = false;
    std::string environment_;
    std::string user_id_;
    // Shared with the pending answer, which may arrive after this backend is replaced.
    std::shared_ptr<bool> ready_ = std::make_shared<bool>(false);
    // Set while writes keep failing, so a read-only folder logs once.
    bool write_failing_ = false;
};

// The backend the game uses; a LocalBackend without files until one is installed.
Backend& backend();
// Installs the process-wide backend; nullptr goes back to a fresh one without files.
void set_backend(std::unique_ptr<Backend> backend);

} // namespace platform::backend
