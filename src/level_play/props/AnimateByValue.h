// Shows a value as the pose of an animation: the state "Progress" is held at value / valueMax,
// and the value glides towards its target, so a jar can fill up smoothly as the child works.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

class AnimateByValue : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    float value = 0;
    float valueMax = 1;
    float targetValue = 0;

    // Jumps to v (clamped); the next frames pull it back towards the target.
    void SetValue(float v);
    // Moves the target to the value plus dv (clamped).
    void ChangeValue(float dv);

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<AnimateByValue>& t);

private:
    float clamped(float v) const;
};
