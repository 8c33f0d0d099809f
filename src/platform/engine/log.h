// The engine's log: one line per message, tagged with the module that wrote it.
#pragma once

#include <functional>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

// Receives every log line; tests install one to read what was logged.
using LogSink = std::function<void(LogLevel, std::string_view module, std::string_view message)>;

// Writes an informational line (stdout by default).
void log_info(std::string_view module, std::string_view message);
// Writes a warning line.
void log_warning(std::string_view module, std::string_view message);
// Writes an error line ("error: [module] message" on stderr by default).
void log_error(std::string_view module, std::string_view message);
// Routes log lines to `sink`; an empty sink restores stderr.
void set_log_sink(LogSink sink);
// Also hands every line to `tap`, wherever the line goes (the on-screen log window reads the
// run's lines this way); an empty tap removes it.
void set_log_tap(LogSink tap);

} // namespace platform
