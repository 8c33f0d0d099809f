// Plays a state when something touches this object and another when its target trigger leaves.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"

#include <string>

class TriggerAnimate : public platform::Behaviour {
public:
    // Without one the relay stays still; only its leaving plays exitAnimation.
    platform::Handle<platform::Collider> targetTrigger;
    platform::Handle<platform::Animator> thisAnimator;
    // Played when any collider enters; empty: nothing.
    std::string enterAnimation = "On";
    // Played when targetTrigger leaves; empty: nothing.
    std::string exitAnimation = "Off";

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<TriggerAnimate>& t);

private:
    void play(const std::string& state);
};
