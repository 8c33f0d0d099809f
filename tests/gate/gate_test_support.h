// Shared pieces of the gate tests: a fresh preferences store and settings keys put back after
// each test, a recorder in place of the address opener, and the clock set to a chosen moment.
#pragma once

#include "platform/engine/settings.h"
#include "platform/os/url_opener.h"
#include "platform/prefs/prefs.h"

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class GateEnvironment {
public:
    GateEnvironment() {
        platform::prefs::set_preferences(std::make_unique<platform::prefs::PreferencesStore>(""));
        platform::os::set_url_opener([this](const std::string& url) { opened.push_back(url); });
    }
    ~GateEnvironment() {
        for (const char* key :
             {"clock.offsetHours", "gate.question", "legal.privacyUrl", "legal.termsUrl"}) {
            platform::settings().remove(key);
        }
        platform::os::set_url_opener({});
        platform::prefs::set_preferences(nullptr);
    }
    // Moves the game's clock so that it reads `at` now.
    static void set_now(std::chrono::system_clock::time_point at) {
        const std::chrono::duration<double, std::ratio<3600>> shift =
            at - std::chrono::system_clock::now();
        platform::settings().set("clock.offsetHours", shift.count());
    }
    // Moves the game's clock to the middle of the given year.
    static void set_year(int year) {
        using namespace std::chrono;
        set_now(sys_days{std::chrono::year{year} / June / 15});
    }

    std::vector<std::string> opened;
};

} // namespace testing_support
