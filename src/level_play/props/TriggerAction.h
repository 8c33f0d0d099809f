// Invokes its action list on every physics step in which its target trigger stays in contact.
#pragma once

#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"

class TriggerAction : public platform::Behaviour {
public:
    platform::Handle<platform::Collider> targetTrigger;
    platform::ActionList actions;

    void OnTriggerStay(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<TriggerAction>& t);
};
