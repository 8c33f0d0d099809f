/*
 * Turns an object along with a share of its target's z angle, measured from the angles it had at
 * start. Start records those angles, and LateUpdate applies the turn after the frame's ordinary
 * updates, then limits the result.
 */
#include "game_flow/LockRotation.h"

using namespace platform;

void LockRotation::Start() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
    initialRotation = thisTransform->euler_angles();
}

void LockRotation::LateUpdate() {
    Transform* self = thisTransform.get();
    Transform* target = targetTransform.get();
    if (!self || !target) {
        return;
    }
    // The target's angle is read signed so that a turn of -40 degrees follows as -40, not 320.
    const float target_z = signed_angle(target->euler_angles().z);
    // Works from the recorded angles each time, so turns do not add up over frames. With a start
    // of 10, a share of 0.5 and a target at -40, z becomes -10.
    self->set_euler_angles(
        {initialRotation.x, initialRotation.y, initialRotation.z + matchToTarget * target_z});
    if (limitMatch > 0) {
        // The limit applies to the local angle, so a turned parent affects when it is reached.
        // With a limit of 15, 20 becomes 15 and -20 becomes -15; a clamped prop also gets local x
        // and y of 0.
        const float z = signed_angle(self->local_euler_angles().z);
        if (z > limitMatch) {
            self->set_local_euler_angles({0, 0, limitMatch});
        } else if (z < -limitMatch) {
            self->set_local_euler_angles({0, 0, -limitMatch});
        }
    }
}

void LockRotation::Reflect(TypeBuilder<LockRotation>& t) {
    t.field("thisTransform", &LockRotation::thisTransform)
        .field("targetTransform", &LockRotation::targetTransform)
        .field("matchToTarget", &LockRotation::matchToTarget)
        .field("limitMatch", &LockRotation::limitMatch);
}

REGISTER_COMPONENT(LockRotation);
