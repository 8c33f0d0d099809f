// Plays a clip some seconds after start (or after StartDelayedAction).
#pragma once

#include "platform/engine/reflection.h"

#include <string>

class DelayedSound : public platform::Behaviour {
public:
    float delay = 2;
    std::string sound;
    bool playOnStart = true;

    // Schedules PlaySound after `delay` seconds.
    void StartDelayedAction();
    void PlaySound();

    void Start() override;
    static void Reflect(platform::TypeBuilder<DelayedSound>& t);
};
