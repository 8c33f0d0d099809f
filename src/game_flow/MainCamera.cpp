/*
 * Keeps one camera object as the shared instance and stores its Camera component, so GetCamera
 * needs no search.
 */
#include "game_flow/MainCamera.h"

#include "platform/engine/world.h"

using namespace platform;

void MainCamera::Awake() {
    // A second copy destroys its whole object and returns before it can replace the instance.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    Setup();
}

void MainCamera::Setup() {
    cam = object().get_component<Camera>();
}

void MainCamera::Reflect(TypeBuilder<MainCamera>& t) {
    t.field("cam", &MainCamera::cam).method("Setup", &MainCamera::Setup);
}

REGISTER_COMPONENT(MainCamera);
