/*
 * Writes errors to the engine's log first and passes them on to the backend only when it is ready,
 * so an error raised early is still logged locally. CrashLog() has no such local copy: its lines
 * are dropped while the backend is not ready.
 */
#include "common/CDebug.h"

#include "platform/backend/backend.h"
#include "platform/engine/log.h"

#include <stdexcept>
#include <vector>

namespace Common {

void CDebug::LogError(std::string_view msg) {
    LogError(std::runtime_error(std::string(msg)));
}

void CDebug::LogError(const std::exception& ex) {
    platform::log_error("Common", ex.what());
    if (CrashReportingUsable()) {
        platform::backend::backend().record_exception(ex.what());
    }
}

void CDebug::CrashLog(std::string_view log) {
    if (CrashReportingUsable()) {
        platform::backend::backend().log(log);
    }
}

std::string CDebug::GetFullPathName(const platform::Transform& t) {
    std::vector<const platform::Object*> chain;
    // The walk goes upwards, so the names are collected leaf first and joined in reverse: Crust,
    // Pizza, Kitchen becomes "Kitchen/Pizza/Crust".
    for (const platform::Object* o = &t.object(); o; o = o->parent()) {
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->name;
    }
    return path;
}

bool CDebug::CrashReportingUsable() {
    return platform::backend::backend().ready();
}

} // namespace Common
