// Plays a particle effect while its target trigger is in contact.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"
#include "platform/render/particles/particle_system.h"

class TriggerParticle : public platform::Behaviour {
public:
    platform::Handle<platform::Collider> targetTrigger;
    platform::Handle<platform::ParticleSystem> particleEffect;

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<TriggerParticle>& t);
};
