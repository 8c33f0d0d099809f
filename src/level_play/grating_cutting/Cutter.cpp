/*
 * Passes input and contact on to the knife's animator. Update copies the button state into
 * "IsHeld" every frame, while contact with a Cuttable raises "Cut" whether or not the button is
 * held, so how the two combine is left to the state machine.
 */
#include "level_play/grating_cutting/Cutter.h"

#include "level_play/grating_cutting/Cuttable.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

using namespace platform;

void Cutter::Reflect(TypeBuilder<Cutter>& t) {
    t.field("thisAnimator", &Cutter::thisAnimator)
        .field("cutSpeed", &Cutter::cutSpeed)
        .field("isHeld", &Cutter::isHeld)
        .method("SetCutterState", &Cutter::SetCutterState);
}
REGISTER_COMPONENT(Cutter);

void Cutter::Start() {
    if (Animator* animator = thisAnimator.get()) {
        animator->SetFloat("CutSpeed", cutSpeed);
    } else {
        log_error("Cutter", object().name + ": thisAnimator is missing; the knife does not move");
    }
}

void Cutter::Update() {
    isHeld = world().system<Input>().get_button("Fire1");
    SetCutterState();
}

void Cutter::SetCutterState() {
    if (Animator* animator = thisAnimator.get()) {
        animator->SetBool("IsHeld", isHeld);
    }
}

void Cutter::OnTriggerStay(Collider& other) {
    // Raised again on each contact callback, so cutting can go on for as long as the knife stays
    // on the vegetable.
    if (Animator* animator = thisAnimator.get();
        animator && other.object().get_component<Cuttable>()) {
        animator->SetTrigger("Cut");
    }
}

void Cutter::OnTriggerExit(Collider& other) {
    if (other.object().get_component<Cuttable>()) {
        SetCutterState();
    }
}
