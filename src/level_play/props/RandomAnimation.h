// Gives an animator a random speed at start, so a row of the same idle props never moves in step.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <string>

class RandomAnimation : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    // The float parameter the controller's speed reads.
    std::string speedParameter = "Speed";
    float speedMin = 1;
    float speedMax = 1;

    // Draws a new speed in [speedMin, speedMax].
    void SetAnimationSpeed();

    void Start() override;
    static void Reflect(platform::TypeBuilder<RandomAnimation>& t);
};
