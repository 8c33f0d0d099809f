/*
 * Passes trigger contacts on to the animator through play(), which quietly drops the request when
 * the animator is gone or the state name is empty.
 */
#include "level_play/props/TriggerAnimate.h"

using namespace platform;

void TriggerAnimate::Reflect(TypeBuilder<TriggerAnimate>& t) {
    t.field("targetTrigger", &TriggerAnimate::targetTrigger)
        .field("thisAnimator", &TriggerAnimate::thisAnimator)
        .field("enterAnimation", &TriggerAnimate::enterAnimation)
        .field("exitAnimation", &TriggerAnimate::exitAnimation);
}
REGISTER_COMPONENT(TriggerAnimate);

void TriggerAnimate::play(const std::string& state) {
    if (Animator* animator = thisAnimator.get(); animator && !state.empty()) {
        animator->Play(state);
    }
}

void TriggerAnimate::OnTriggerEnter(Collider&) {
    if (targetTrigger) {
        play(enterAnimation);
    }
}

void TriggerAnimate::OnTriggerExit(Collider& other) {
    // `other` always has an address, so an empty target never matches here.
    if (&other == targetTrigger.get()) {
        play(exitAnimation);
    }
}
