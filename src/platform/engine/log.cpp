#include "platform/engine/log.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {

LogSink& sink() {
    static LogSink current;
    return current;
}

LogSink& tap() {
    static LogSink current;
    return current;
}

void write(LogLevel level, std::string_view module, std::string_view message) {
    if (tap()) {
        tap()(level, module, message);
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
    tap() = std::move(t);
}

} // namespace platform
