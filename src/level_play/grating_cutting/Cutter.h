// The knife: its state machine follows the finger ("IsHeld") and cuts ("Cut") while the
// knife's trigger touches a vegetable.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"

class Cutter : public platform::Behaviour {
public:
    // Float "CutSpeed", bool "IsHeld" and trigger "Cut".
    platform::Handle<platform::Animator> thisAnimator;
    // Written to "CutSpeed" at start.
    float cutSpeed = 1;
    // The primary pointer button is down (read each frame).
    bool isHeld = false;

    // Writes isHeld to "IsHeld".
    void SetCutterState();

    void Start() override;
    void Update() override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<Cutter>& t);
};
