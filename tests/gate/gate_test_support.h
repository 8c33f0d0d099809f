// Shared pieces of the gate tests: a fresh preferences store and settings keys put back after
// each test, a recorder in place of the address opener, and the clock set to a chosen moment.
#pragma once

#include "gate/AgeVerifyMiddleWare.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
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

// A gate with its panel, input, question and wrong-answer message, awake in `world`.
struct TestGate {
    explicit TestGate(platform::World& world) {
        platform::Object& holder = world.create_object("Gate");
        holder.set_active(false);
        gate = holder.add_component<AgeVerifyMiddleWare>();
        panel = &world.create_object("Panel");
        panel->set_active(false);
        input = world.create_object("Input").add_component<platform::Text>();
        question = world.create_object("Question").add_component<platform::Text>();
        error = &world.create_object("Error");
        error->set_active(false);
        gate->panel = panel;
        gate->InputField = input;
        gate->questionText = question;
        gate->errorMessage = error;
        holder.set_active(true);
    }
    // Presses the keys of `digits`, then confirm.
    void answer(const std::string& digits) const {
        for (char c : digits) {
            gate->AddNumber(std::string(1, c));
        }
        gate->VerifyNumber();
    }

    AgeVerifyMiddleWare* gate = nullptr;
    platform::Object* panel = nullptr;
    platform::Object* error = nullptr;
    platform::Text* input = nullptr;
    platform::Text* question = nullptr;
};

} // namespace testing_support
