// A backend for tests: records every call and answers the dependency check when told to.
#pragma once

#include "platform/backend/backend.h"

namespace platform::backend {

class FakeBackend : public Backend {
public:
    struct Event {
        std::string user_id;
        std::string name;
        std::vector<EventParameter> parameters;
    };

    // Answers on the main thread in the next frame, with `core_starts`.
    void initialize(std::string environment, std::function<void(bool started)> done) override;
    // Keeps `done` until answer() is called.
    void check_and_fix_dependencies(std::function<void(DependencyStatus)> done) override;
    bool ready() const override { return ready_; }
    void set_user_id(std::string id) override { user_ids.push_back(std::move(id)); }
    void log_event(std::string_view name, std::vector<EventParameter> parameters) override;
    void record_exception(std::string_view what) override { exceptions.emplace_back(what); }
    void log(std::string_view line) override { log_lines.emplace_back(line); }

    // Answers the pending dependency check with `status` now; false when none is pending.
    bool answer(DependencyStatus status);

    std::vector<std::string> environments;
    bool core_starts = true;
    int checks = 0;
    std::vector<std::string> user_ids;
    std::vector<Event> events;
    std::vector<std::string> exceptions;
    std::vector<std::string> log_lines;

private:
    std::function<void(DependencyStatus)> pending_;
    bool asked_ = false;
    bool ready_ = false;
};

} // namespace platform::backend
