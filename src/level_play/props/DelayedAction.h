// Runs an action list some seconds after start (or after StartDelayedAction).
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"

class DelayedAction : public platform::Behaviour {
public:
    float delay = 10;
    // Start the countdown by itself at start.
    bool autoStart = false;
    platform::ActionList actions;

    // Schedules InvokeAction after `delay` seconds.
    void StartDelayedAction();
    void InvokeAction();

    void Start() override;
    static void Reflect(platform::TypeBuilder<DelayedAction>& t);
};
