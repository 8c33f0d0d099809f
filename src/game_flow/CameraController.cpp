/*
 * Keeps one camera controller as the shared instance and moves its transform by tween.
 */
#include "game_flow/CameraController.h"

#include "platform/engine/world.h"
#include "platform/tween/transform_tweens.h"

using namespace platform;

void CameraController::Awake() {
    // A second controller destroys its own object and leaves the first as the instance.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    thisTransform = &transform();
}

void CameraController::MoveFromTo(Vector3 start, Vector3 end, float time, tween::Ease ease) {
    // Until Awake has stored the handle, the object's own transform serves instead.
    Transform* t = thisTransform ? thisTransform.get() : &transform();
    t->set_position(start);
    tween::move(*t, end, time, {.ease = ease});
}

void CameraController::Reflect(TypeBuilder<CameraController>& t) {
    t.field("thisTransform", &CameraController::thisTransform)
        .field("isMoving", &CameraController::isMoving)
        .field("thisCamera", &CameraController::thisCamera);
}

REGISTER_COMPONENT(CameraController);
