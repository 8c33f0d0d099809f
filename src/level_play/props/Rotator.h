// Spins its object about the vertical axis, for idle motion such as a turning sign.
#pragma once

#include "platform/engine/reflection.h"

class Rotator : public platform::Behaviour {
public:
    // Degrees per second.
    float rotateSpeed = 10;

    void Update() override;
    static void Reflect(platform::TypeBuilder<Rotator>& t);
};
