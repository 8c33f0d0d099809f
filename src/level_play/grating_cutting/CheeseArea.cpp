/*
 * Covers one patch with cheese at most once. DropCheese sets the flag before it looks for the
 * effect, so a patch with no particle system linked still counts as covered and later calls return
 * false.
 */
#include "level_play/grating_cutting/CheeseArea.h"

using namespace platform;

void CheeseArea::Reflect(TypeBuilder<CheeseArea>& t) {
    t.field("cheese", &CheeseArea::cheese)
        .field("thisCollider", &CheeseArea::thisCollider)
        .field("cheesedUp", &CheeseArea::cheesedUp)
        .method("DropCheese", &CheeseArea::DropCheese);
}
REGISTER_COMPONENT(CheeseArea);

void CheeseArea::Awake() {
    if (!thisCollider) {
        thisCollider = object().get_component<Collider>();
    }
}

bool CheeseArea::DropCheese() {
    if (cheesedUp) {
        return false;
    }
    cheesedUp = true;
    if (ParticleSystem* effect = cheese.get()) {
        effect->Play();
    }
    return true;
}
