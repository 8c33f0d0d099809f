/*
 * Start, when autoStart is set, or a direct call to StartDelayedAction schedules InvokeAction,
 * which runs the action list.
 */
#include "level_play/props/DelayedAction.h"

using namespace platform;

void DelayedAction::Reflect(TypeBuilder<DelayedAction>& t) {
    t.field("delay", &DelayedAction::delay)
        .field("autoStart", &DelayedAction::autoStart)
        .field("actions", &DelayedAction::actions)
        .method("StartDelayedAction", &DelayedAction::StartDelayedAction)
        .method("InvokeAction", &DelayedAction::InvokeAction);
}
REGISTER_COMPONENT(DelayedAction);

void DelayedAction::Start() {
    if (autoStart) {
        StartDelayedAction();
    }
}

void DelayedAction::StartDelayedAction() {
    // The method is named by a string, so renaming it means changing this line too.
    invoke("InvokeAction", delay);
}

void DelayedAction::InvokeAction() {
    actions.Invoke();
}
