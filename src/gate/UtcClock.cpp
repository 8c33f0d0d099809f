/*
 * Reads the offset setting anew on each call and adds it to the system clock; the year comes from
 * that same shifted time.
 */
#include "gate/UtcClock.h"

#include "platform/engine/settings.h"

namespace Common {

std::chrono::system_clock::time_point UtcNow() {
    const double hours = platform::settings().get<double>("clock.offsetHours", 0.0);
    // Fractions count: 1.5 hours adds 90 minutes.
    return std::chrono::system_clock::now() +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::duration<double, std::ratio<3600>>(hours));
}

int CurrentYear() {
    const std::chrono::year_month_day date{std::chrono::floor<std::chrono::days>(UtcNow())};
    return static_cast<int>(date.year());
}

} // namespace Common
