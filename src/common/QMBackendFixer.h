// The hosted backend's readiness: asks once per run whether the device offers what the backend
// needs, and raises FinishedSetup when the answer is "available". Everything that talks to the
// backend waits for it.
#pragma once

#include "platform/engine/handle.h"
#include "platform/engine/reflection.h"

class QMBackendFixer : public platform::Behaviour {
public:
    inline static platform::Handle<QMBackendFixer> Instance;
    // True once the check answered "available"; never goes back during the run.
    bool FinishedSetup = false;
    // The overlay shown while the check runs; none in most scenes.
    platform::Handle<platform::Object> busyIndicator;

    // Whether the backend may be used: a fixer exists and its check succeeded.
    static bool Ready() { return Instance && Instance->FinishedSetup; }

    void Awake() override;
    void Start() override;

    static void Reflect(platform::TypeBuilder<QMBackendFixer>& t);
};
