// The loading overlay: shows while scene loads are running.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <cstdint>

class CanvasLoading : public platform::Behaviour {
public:
    // The surviving overlay.
    inline static platform::Handle<CanvasLoading> instance;
    // The overlay's state machine; its bool "Show" is true while a load runs.
    platform::Handle<platform::Animator> animator;
    // Scene loads in progress.
    std::int32_t counter = 0;

    void Awake() override;
    void Update() override;

    static void Reflect(platform::TypeBuilder<CanvasLoading>& t);
};
