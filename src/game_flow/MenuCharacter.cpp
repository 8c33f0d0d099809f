/*
 * Eases a look angle towards its target once per frame and adds it to the head's local z rotation,
 * while PlayAnimation passes state names on to the animator.
 */
#include "game_flow/MenuCharacter.h"

#include "platform/engine/world.h"

#include <algorithm>

using namespace platform;

void MenuCharacter::PlayAnimation(std::string animationName) {
    if (Animator* a = thisAnimator.get()) {
        a->Play(animationName);
    }
}

void MenuCharacter::LateUpdate() {
    if (lookAngle != lookAngleTarget) {
        // Covers a share of the remaining gap: at speed 5 and a frame of 0.02 s the share is 0.1,
        // so from 0 towards 30 the angle becomes 3, then 5.7. The clamp keeps a long frame from
        // overshooting.
        lookAngle += (lookAngleTarget - lookAngle) *
                     std::clamp(world().time().delta() * lookSpeed, 0.0f, 1.0f);
    }
    if (Transform* head = headTransform.get()) {
        Vector3 e = head->local_euler_angles();
        e.z += lookAngle;
        head->set_local_euler_angles(e);
    }
}

void MenuCharacter::Reflect(TypeBuilder<MenuCharacter>& t) {
    t.field("thisAnimator", &MenuCharacter::thisAnimator)
        .field("headTransform", &MenuCharacter::headTransform)
        .field("lookAngle", &MenuCharacter::lookAngle)
        .field("lookAngleTarget", &MenuCharacter::lookAngleTarget)
        .field("lookSpeed", &MenuCharacter::lookSpeed)
        .method("SetLookAngle", &MenuCharacter::SetLookAngle)
        .method("PlayAnimation", &MenuCharacter::PlayAnimation);
}

REGISTER_COMPONENT(MenuCharacter);
