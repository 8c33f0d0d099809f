/*
 * Plays `startAnimation` once in Start, and does nothing when no animator is set or it no longer
 * exists.
 */
#include "level_play/props/PlayAnimation.h"

using namespace platform;

void PlayAnimation::Reflect(TypeBuilder<PlayAnimation>& t) {
    t.field("thisAnimator", &PlayAnimation::thisAnimator)
        .field("startAnimation", &PlayAnimation::startAnimation);
}
REGISTER_COMPONENT(PlayAnimation);

void PlayAnimation::Start() {
    if (Animator* animator = thisAnimator.get()) {
        animator->Play(startAnimation);
    }
}
