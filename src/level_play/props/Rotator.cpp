/*
 * Adds to the world yaw by frame time, so the default 10 turns 5 degrees in half a second.
 */
#include "level_play/props/Rotator.h"

#include "platform/engine/world.h"

using namespace platform;

void Rotator::Reflect(TypeBuilder<Rotator>& t) {
    t.field("rotateSpeed", &Rotator::rotateSpeed);
}
REGISTER_COMPONENT(Rotator);

void Rotator::Update() {
    Vector3 angles = transform().euler_angles();
    angles.y += rotateSpeed * world().time().delta();
    transform().set_euler_angles(angles);
}
