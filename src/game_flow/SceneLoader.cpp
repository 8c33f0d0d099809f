/*
 * Turns a button press into a scene request to QMSceneManager, with sound and haptic feedback
 * around it.
 */
#include "game_flow/SceneLoader.h"

#include "common/media/MediaCalls.h"

void SceneLoader::LoadScene() {
    PlaySound(ButtonMenuSound);
    QMSceneManager::LoadScene(scene);
    Haptic(&VibrationManager::SelectionHaptic);
}

void SceneLoader::LoadSceneDelayed(float delay) {
    // The method is named by a string, so renaming LoadScene means changing this text as well.
    invoke("LoadScene", delay);
}

void SceneLoader::Reflect(platform::TypeBuilder<SceneLoader>& t) {
    t.field("scene", &SceneLoader::scene)
        .field("ButtonMenuSound", &SceneLoader::ButtonMenuSound)
        .method("LoadScene", &SceneLoader::LoadScene)
        .method("LoadSceneDelayed", &SceneLoader::LoadSceneDelayed);
}

REGISTER_COMPONENT(SceneLoader);
