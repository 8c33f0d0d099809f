/*
 * Runs two countdowns one after the other, first `delay` and then `time`, and moves the objects
 * only during the second.
 */
#include "level_play/props/Mover.h"

#include "platform/engine/world.h"

using namespace platform;

void Mover::Reflect(TypeBuilder<Mover>& t) {
    t.field("moveObject", &Mover::moveObject)
        .field("moveObject2", &Mover::moveObject2)
        .field("moveSpeed", &Mover::moveSpeed)
        .field("delay", &Mover::delay)
        .field("time", &Mover::time);
}
REGISTER_COMPONENT(Mover);

void Mover::Update() {
    const float dt = world().time().delta();
    if (delay > 0) {
        delay -= dt;
        return;
    }
    if (time <= 0) {
        // Both fields are used up as they count, so enabling the component again moves nothing
        // until `time` is set above zero.
        set_enabled(false);
        return;
    }
    time -= dt;
    for (Transform* t : {moveObject.get(), moveObject2.get()}) {
        if (t) {
            t->set_local_position(t->local_position() + moveSpeed * dt);
        }
    }
}
