// One small patch of the pizza's surface that the sauce tool paints. Each patch carries its own
// trigger collider; painting it removes that collider, so the patch is painted only once.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"

class FillArea : public platform::Behaviour {
public:
    // Shows the painted look through its "Fill" state; optional.
    platform::Handle<platform::Animator> thisAnimator;
    // The patch's trigger; its own collider when scene data leaves it unset.
    platform::Handle<platform::Collider> thisCollider;
    // Painted; never cleared.
    bool filled = false;

    // Paints the patch: marks it filled, plays "Fill" and destroys its collider.
    void Fill();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<FillArea>& t);
};
