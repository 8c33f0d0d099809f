#include "platform/engine/crash_report.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kMaxFrames = 64;

void write_text(const char* text) {
    const ssize_t written = write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(written);
}

// Only what is safe inside a signal handler: no allocation, no locks, no buffered output.
void on_crash(int signal) {
    write_text("crash: ");
    write_text(strsignal(signal) != nullptr ? strsignal(signal) : "a fatal signal");
    write_text("; the stack (addresses resolve with addr2line -e <program>):\n");
    void* frames[kMaxFrames];
    backtrace_symbols_fd(frames, backtrace(frames, kMaxFrames), STDERR_FILENO);
    // Dies of the same signal, as it would have without the report.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void report_crashes() {
    // The first call loads what backtrace needs, which must not happen inside the handler.
    void* warm_up[1];
    backtrace(warm_up, 1);
    for (const int signal : kSignals) {
        std::signal(signal, on_crash);
    }
}

} // namespace platform
