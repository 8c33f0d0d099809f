// Keeps a hanging prop turned by a share of its target's turn, within a limit.
#pragma once

#include "platform/engine/reflection.h"

class LockRotation : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> thisTransform;
    platform::Handle<platform::Transform> targetTransform;
    platform::Vector3 initialRotation{0, 0, 0};
    // Share of the target's world z angle that the prop follows.
    float matchToTarget = 0;
    // Largest local z angle either way, in degrees; 0: no limit.
    float limitMatch = 0;

    void Start() override;
    void LateUpdate() override;
    static void Reflect(platform::TypeBuilder<LockRotation>& t);
};
