// Applies the game's target frame rate.
#pragma once

#include "platform/engine/reflection.h"

class QualityManager : public platform::Behaviour {
public:
    inline static platform::Handle<QualityManager> instance;
    // Reflected, so a scene can set its own value; changing it later has no effect until Setup
    // runs.
    int targetFrameRate = 60;

    void Setup();
    void Awake() override;
    static void Reflect(platform::TypeBuilder<QualityManager>& t);
};
