// Shared pieces of the promotion page tests: a world with the parental gate, a recorder in place
// of the address opener, a ready fake backend that keeps the analytics events, and the real
// promotion videos among the test world's resources.
#pragma once

#include "common/QMBackendFixer.h"
#include "gate/AgeVerifyMiddleWare.h"
#include "gate/gate_test_support.h"
#include "platform/backend/fake_backend.h"
#include "platform/engine/settings.h"
#include "test_world.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

class PromoPagesTest : public ::testing::Test {
protected:
    static constexpr const char* kStorePrefix = "https://play.example.invalid/details?id=";

    PromoPagesTest() {
        GateEnvironment::set_year(2025);
        platform::settings().set("cp.androidStorePagePrefix", kStorePrefix);
        auto fake = std::make_unique<platform::backend::FakeBackend>();
        backend = fake.get();
        platform::backend::set_backend(std::move(fake));
        world->create_object("Fixer").add_component<QMBackendFixer>();
        gate = world->create_object("Gate").add_component<AgeVerifyMiddleWare>();
        gate->InputField = world->create_object("GateInput").add_component<platform::Text>();
        world.frames(1);
        backend->answer(platform::backend::DependencyStatus::Available);
        world.frames(1);
        const std::filesystem::path clips = world.assets.path() / "resources/CpVideo";
        std::filesystem::create_directories(clips);
        std::filesystem::copy_file(PIZZERIA_SOURCE_DIR "/assets/resources/CpVideo/defaultVideo.mp4",
                                   clips / "defaultVideo.mp4");
    }
    ~PromoPagesTest() override {
        platform::settings().remove("cp.androidStorePagePrefix");
        platform::backend::set_backend(nullptr);
    }
    // Types `digits` on the open gate's pad and confirms.
    void answer_gate(const std::string& digits) {
        for (char c : digits) {
            gate->AddNumber(std::string(1, c));
        }
        gate->VerifyNumber();
    }
    // The names of the analytics events sent so far.
    std::vector<std::string> event_names() const {
        std::vector<std::string> names;
        for (const auto& event : backend->events) {
            names.push_back(event.name);
        }
        return names;
    }

    GateEnvironment env;
    TestWorld world{{"A"}, 0.1};
    platform::backend::FakeBackend* backend = nullptr;
    AgeVerifyMiddleWare* gate = nullptr;
};

} // namespace testing_support
