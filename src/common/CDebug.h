// The shared library's error log: errors go to the engine's log and, while the hosted backend is
// ready, to crash reporting as non-fatal exceptions.
#pragma once

#include "platform/engine/object.h"

#include <exception>
#include <string>
#include <string_view>

namespace Common {

class CDebug {
public:
    // Logs `msg` as an error (wrapped in an exception, as LogError(ex) takes it).
    static void LogError(std::string_view msg);
    // Logs the exception to the engine's error log; reports it as non-fatal when usable.
    static void LogError(const std::exception& ex);
    // Adds `log` to the crash report's log lines when crash reporting is usable; else nothing.
    static void CrashLog(std::string_view log);
    // The names from the root down to `t`, joined with "/".
    static std::string GetFullPathName(const platform::Transform& t);
    // Whether crash reporting may be used: the hosted backend reported itself ready.
    static bool CrashReportingUsable();
};

} // namespace Common
