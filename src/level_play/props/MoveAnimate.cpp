/*
 * Each frame compares the transform's position with the last one and hands the scaled, negated
 * difference to the animator.
 */
#include "level_play/props/MoveAnimate.h"

using namespace platform;

void MoveAnimate::Reflect(TypeBuilder<MoveAnimate>& t) {
    t.field("thisTransform", &MoveAnimate::thisTransform)
        .field("thisAnimator", &MoveAnimate::thisAnimator)
        .field("previousPosition", &MoveAnimate::previousPosition)
        .field("moveToAnimate", &MoveAnimate::moveToAnimate);
}
REGISTER_COMPONENT(MoveAnimate);

void MoveAnimate::Start() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
    // Keeps the first frame from reading as a jump from the origin.
    previousPosition = thisTransform->position();
}

void MoveAnimate::Update() {
    const Transform* self = thisTransform.get();
    Animator* animator = thisAnimator.get();
    if (!self || !animator) {
        return;
    }
    const Vector3 now = self->position();
    if (moveToAnimate.x > 0) {
        // With a factor of 2, a move of 0.5 gives -1. The move is per frame and not divided by the
        // frame time.
        animator->SetFloat("MoveDirectionX", -moveToAnimate.x * (now.x - previousPosition.x));
    }
    if (moveToAnimate.y > 0) {
        animator->SetFloat("MoveDirectionY", -moveToAnimate.y * (now.y - previousPosition.y));
    }
    previousPosition = now;
}
