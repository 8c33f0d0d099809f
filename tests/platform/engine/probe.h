// A behaviour that records its lifecycle calls, for engine tests.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"

#include <string>
#include <vector>

namespace testing_support {

struct TestProbe : platform::Behaviour {
    // One list for all probes, in call order. It outlives every world, so a test clears it before
    // looking at calls.
    static std::vector<std::string>& calls();

    std::string tag = "probe";
    int value = 0;
    platform::Handle<platform::Object> other;
    platform::Handle<TestProbe> peer;
    std::vector<platform::Handle<platform::Transform>> points;
    platform::ActionList actions;
    // Has to be set before the object awakens, since Awake reads it once.
    bool destroy_self_in_awake = false;

    void Awake() override;
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override { note("Update"); }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }
    void Ping() { note("Ping"); }
    // Changes value instead of noting a call, so its effect is not found in calls().
    void Add(int n) { value += n; }
    // With the default tag, Awake is noted as probe:Awake.
    void note(const std::string& what) { calls().push_back(tag + ":" + what); }

    static void Reflect(platform::TypeBuilder<TestProbe>& t);
};

} // namespace testing_support
