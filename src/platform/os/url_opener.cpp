/*
 * Opens web addresses through whichever opener is installed, or xdg-open when there is none. An
 * address given to open_url passes the scheme check first and the guard second, so a guard is not
 * asked about other schemes. The opener and the guard are process-wide and stay until replaced.
 */
#include "platform/os/url_opener.h"

#include "platform/engine/log.h"

#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace platform::os {
namespace {

void spawn(const std::string& program, const std::string& url) {
    const char* argv[] = {program.c_str(), url.c_str(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so anything but zero means there is no child
    // to wait for.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, const_cast<char**>(argv), environ) !=
        0) {
        log_error("os", "cannot start " + program + " for " + url);
        return;
    }
    // The opener hands the address to the browser and exits; reaped aside so no zombie is left.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

UrlOpener& opener() {
    static UrlOpener installed;
    return installed;
}

UrlGuard& guard() {
    static UrlGuard installed;
    return installed;
}

} // namespace

void open_url(const std::string& url) {
    if (!url.starts_with("http://") && !url.starts_with("https://")) {
        log_error("os", "refused to open '" + url + "': only http and https addresses are opened");
        return;
    }
    if (guard() && !guard()(url)) {
        log_error("os", "refused to open '" + url + "': it was not asked for through the gate");
        return;
    }
    log_info("os", "open " + url);
    if (opener()) {
        opener()(url);
    } else {
        spawn("xdg-open", url);
    }
}

void set_url_opener(UrlOpener installed) {
    opener() = std::move(installed);
}

void set_url_guard(UrlGuard installed) {
    guard() = std::move(installed);
}

UrlOpener program_opener(std::string program) {
    // The closure owns the program name, since it outlives this call's parameter.
    return [program = std::move(program)](const std::string& url) { spawn(program, url); };
}

} // namespace platform::os
