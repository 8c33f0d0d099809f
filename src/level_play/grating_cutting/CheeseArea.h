// One patch of the pizza that the grater covers with cheese, once.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"
#include "platform/render/particles/particle_system.h"

class CheeseArea : public platform::Behaviour {
public:
    // Shows the cheese on this patch.
    platform::Handle<platform::ParticleSystem> cheese;
    // The patch's own collider (found on the object when the scene leaves it empty).
    platform::Handle<platform::Collider> thisCollider;
    // Covered; never cleared.
    bool cheesedUp = false;

    // Covers the patch and plays the cheese; false when it was already covered.
    bool DropCheese();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<CheeseArea>& t);
};
