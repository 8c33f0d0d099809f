/*
 * Starts the state "Flash" on the Animator of the same object, and does nothing without one.
 */
#include "capture/Flash.h"

#include "platform/animator/animator.h"

using namespace platform;

void Flash::playAnim() {
    if (Animator* animator = object().get_component<Animator>()) {
        animator->Play("Flash");
    }
}

void Flash::Reflect(TypeBuilder<Flash>& t) {
    t.method("playAnim", &Flash::playAnim);
}

REGISTER_COMPONENT(Flash);
