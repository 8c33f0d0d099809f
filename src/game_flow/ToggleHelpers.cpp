/*
 * Three small interface helpers: one copies a toggle's state to a slider, one forwards a toggle's
 * changes to an animator parameter, and one hides an object until it is asked for or a delay has
 * passed.
 */
#include "game_flow/ToggleHelpers.h"

#include "common/media/MediaCalls.h"
#include "platform/engine/world.h"

#include <cstdio>

using namespace platform;

void QMToggile::Awake() {
    toggle = object().get_component<Toggle>();
}

void QMToggile::SetSliderVal() {
    if (Slider* s = slider.get()) {
        // The slider serves as a two-position picture of the toggle: 1 for on, 0 for off or when
        // no toggle was found.
        s->SetValue(toggle && toggle->isOn ? 1.0f : 0.0f);
    }
    Haptic(&VibrationManager::SelectionHaptic);
}

void QMToggile::Reflect(TypeBuilder<QMToggile>& t) {
    t.field("slider", &QMToggile::slider).method("SetSliderVal", &QMToggile::SetSliderVal);
}

REGISTER_COMPONENT(QMToggile);

void ToggleAnimatorController::Start() {
    toggle = object().get_component<Toggle>();
    // Without a toggle no listener is added, and OnDestroy then has nothing to remove.
    if (!toggle) {
        std::puts("Script does not work. Please add this script to the Toggle.");
        return;
    }
    // Running Start again replaces the old listener, so one change does not call Switch twice.
    if (listener_) {
        toggle->remove_listener(*listener_);
    }
    // The listener holds a bare this, so it must not outlive the component; the returned id is
    // kept for OnDestroy. Switch is not called here, so the animator first hears of the toggle at
    // its next change.
    listener_ = toggle->add_listener([this](bool value) { Switch(value); });
}

void ToggleAnimatorController::OnDestroy() {
    // The toggle may be gone already, so the handle is checked before the listener is taken off.
    if (Toggle* t = toggle.get(); t && listener_) {
        t->remove_listener(*listener_);
    }
}

void ToggleAnimatorController::Switch(bool value) {
    if (!toggle) {
        return;
    }
    // The handle points to the object that carries the animator, so the component is looked up on
    // each change.
    if (Object* holder = animator.get()) {
        if (Animator* a = holder->get_component<Animator>()) {
            a->SetBool(booleanParameter, value);
        }
    }
}

void ToggleAnimatorController::Reflect(TypeBuilder<ToggleAnimatorController>& t) {
    t.field("animator", &ToggleAnimatorController::animator)
        .field("booleanParameter", &ToggleAnimatorController::booleanParameter)
        .method("Switch", &ToggleAnimatorController::Switch);
}

REGISTER_COMPONENT(ToggleAnimatorController);

void QMDelayButton::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
}

void QMDelayButton::Start() {
    // Hides the object from the start; Active(true) or a finished DelaySeconds shows it.
    object().set_active(false);
}

void QMDelayButton::Active(bool flag) {
    object().set_active(flag);
}

void QMDelayButton::DelaySeconds(float time) {
    // Each call starts its own wait, and a later Active(false) does not cancel one under way.
    start_routine(ShowAfter(time));
}

Routine QMDelayButton::ShowAfter(float time) {
    co_await wait_seconds(time);
    object().set_active(true);
}

void QMDelayButton::Reflect(TypeBuilder<QMDelayButton>& t) {
    t.method("Active", &QMDelayButton::Active).method("DelaySeconds", &QMDelayButton::DelaySeconds);
}

REGISTER_COMPONENT(QMDelayButton);
