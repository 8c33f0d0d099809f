// Slides one or two objects at a steady speed for a while after a delay, then stops for good.
#pragma once

#include "platform/engine/reflection.h"

class Mover : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> moveObject;
    platform::Handle<platform::Transform> moveObject2;
    // Local units per second.
    platform::Vector3 moveSpeed{0, 0, 0};
    // Seconds before the move starts.
    float delay = 4;
    // Seconds the move lasts.
    float time = 5;

    void Update() override;
    static void Reflect(platform::TypeBuilder<Mover>& t);
};
