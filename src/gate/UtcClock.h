// The wall clock the gate and the review prompt go by: UTC now, moved by the setting
// "clock.offsetHours" (a number, default 0) so that checks can try tomorrow today.
#pragma once

#include <chrono>

namespace Common {

std::chrono::system_clock::time_point UtcNow();
// The calendar year of UtcNow().
int CurrentYear();

} // namespace Common
