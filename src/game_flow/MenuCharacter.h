// The menu character: turns its head towards a look angle on top of its animation.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <string>

class MenuCharacter : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    platform::Handle<platform::Transform> headTransform;
    float lookAngle = 0;
    float lookAngleTarget = 0;
    float lookSpeed = 5;

    void SetLookAngle(float setValue) { lookAngleTarget = setValue; }
    void PlayAnimation(std::string animationName);

    void LateUpdate() override;
    static void Reflect(platform::TypeBuilder<MenuCharacter>& t);
};
