/*
 * Starts the effect when the target enters and stops it when the target leaves.
 */
#include "level_play/props/TriggerParticle.h"

using namespace platform;

void TriggerParticle::Reflect(TypeBuilder<TriggerParticle>& t) {
    t.field("targetTrigger", &TriggerParticle::targetTrigger)
        .field("particleEffect", &TriggerParticle::particleEffect);
}
REGISTER_COMPONENT(TriggerParticle);

void TriggerParticle::OnTriggerEnter(Collider& other) {
    // Other colliders are ignored, and so is every contact while the effect or the target is
    // unset.
    if (ParticleSystem* effect = particleEffect.get(); effect && &other == targetTrigger.get()) {
        effect->Play();
    }
}

void TriggerParticle::OnTriggerExit(Collider& other) {
    if (ParticleSystem* effect = particleEffect.get(); effect && &other == targetTrigger.get()) {
        effect->Stop();
    }
}
