#include "platform/engine/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace platform {
namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

// Lines come from any thread (sound, downloads, picture drawing) while the main thread may set
// or clear the tap, so the tap is read and changed under a lock.
std::mutex tap_mutex;

LogSink& tap() {
    static LogSink current;
    return current;
}

void write(LogLevel level, std::string_view module, std::string_view message) {
    {
        const std::lock_guard lock(tap_mutex);
        if (tap()) {
            tap()(level, module, message);
        }
    }
    if (sink()) {
        sink()(level, module, message);
        return;
    }
    const char* prefix = level == LogLevel::Error     ? "error: "
                         : level == LogLevel::Warning ? "warning: "
                                                      : "";
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s[%.*s] %.*s\n", prefix, static_cast<int>(module.size()), module.data(),
                 static_cast<int>(message.size()), message.data());
}

} // namespace

void log_info(std::string_view module, std::string_view message) {
    write(LogLevel::Info, module, message);
}
void log_warning(std::string_view module, std::string_view message) {
    write(LogLevel::Warning, module, message);
}
void log_error(std::string_view module, std::string_view message) {
    write(LogLevel::Error, module, message);
}
void set_log_sink(LogSink s) {
    sink() = std::move(s);
}
void set_log_tap(LogSink t) {
    const std::lock_guard lock(tap_mutex);
    tap() = std::move(t);
}

} // namespace platform
