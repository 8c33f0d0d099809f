/*
 * Passes targetFrameRate to the engine's clock when the first instance awakes; Setup can be called
 * again to apply a changed value.
 */
#include "game_flow/QualityManager.h"

#include "platform/engine/world.h"

void QualityManager::Awake() {
    // A duplicate is destroyed before Setup, so its own rate is never applied from Awake.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    Setup();
}

void QualityManager::Setup() {
    world().time().set_target_frame_rate(targetFrameRate);
}

void QualityManager::Reflect(platform::TypeBuilder<QualityManager>& t) {
    t.field("targetFrameRate", &QualityManager::targetFrameRate)
        .method("Setup", &QualityManager::Setup);
}

REGISTER_COMPONENT(QualityManager);
