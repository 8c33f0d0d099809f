/*
 * Compares each staying collider with `targetTrigger` by identity; an unset target matches none,
 * so the actions do not run.
 */
#include "level_play/props/TriggerAction.h"

using namespace platform;

void TriggerAction::Reflect(TypeBuilder<TriggerAction>& t) {
    t.field("targetTrigger", &TriggerAction::targetTrigger)
        .field("actions", &TriggerAction::actions);
}
REGISTER_COMPONENT(TriggerAction);

void TriggerAction::OnTriggerStay(Collider& other) {
    if (&other == targetTrigger.get()) {
        actions.Invoke();
    }
}
