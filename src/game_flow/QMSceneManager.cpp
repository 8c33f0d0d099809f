#include "game_flow/QMSceneManager.h"

#include "game_flow/CanvasLoading.h"
#include "platform/engine/world.h"

using namespace platform;

void QMSceneManager::LoadScene(scene sc) {
    if (QMSceneManager* manager = instance.get()) {
        manager->start_routine(manager->StartLoad(sc));
    }
}

Routine QMSceneManager::StartLoad(scene sc) {
    sceneToLoad = sc;
    if (CanvasLoading* overlay = CanvasLoading::instance.get()) {
        ++overlay->counter;
    }
    auto load = world().load_scene_async(static_cast<int>(sc));
    while (!load->is_done()) {
        co_await next_frame();
    }
    // A scene whose data is broken has been refused with its error logged. The open scene has
    // already begun to leave (its map closed, its camera flying off), so it opens afresh for
    // the player to choose again.
    if (!load->succeeded() && world().scene_index() >= 0) {
        load = world().load_scene_async(world().scene_index());
        while (!load->is_done()) {
            co_await next_frame();
        }
    }
    if (CanvasLoading* overlay = CanvasLoading::instance.get()) {
        --overlay->counter;
    }
}

void QMSceneManager::Start() {
    if (instance && instance.get() != this) {
        world().destroy(*this);
        return;
    }
    instance = this;
    world().keep_across_loads(object());
}

void QMSceneManager::Reflect(TypeBuilder<QMSceneManager>& t) {
    t.field("sceneToLoad", &QMSceneManager::sceneToLoad);
}

REGISTER_COMPONENT(QMSceneManager);
