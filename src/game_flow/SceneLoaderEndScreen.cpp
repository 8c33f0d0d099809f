/*
 * Gives end-screen buttons their scene request: sound first, then QMSceneManager, then the haptic;
 * the delayed form goes through the same LoadScene.
 */
#include "game_flow/SceneLoaderEndScreen.h"

#include "common/media/MediaCalls.h"

void SceneLoaderEndScreen::LoadScene() {
    PlaySound(ButtonMenuSound);
    // Does nothing when no scene manager exists, though the sound and the haptic are still
    // requested.
    QMSceneManager::LoadScene(scene);
    Haptic(&VibrationManager::SelectionHaptic);
}

void SceneLoaderEndScreen::LoadSceneDelayed(float delay) {
    invoke("LoadScene", delay);
}

void SceneLoaderEndScreen::Reflect(platform::TypeBuilder<SceneLoaderEndScreen>& t) {
    t.field("scene", &SceneLoaderEndScreen::scene)
        .field("ButtonMenuSound", &SceneLoaderEndScreen::ButtonMenuSound)
        .method("LoadScene", &SceneLoaderEndScreen::LoadScene)
        .method("LoadSceneDelayed", &SceneLoaderEndScreen::LoadSceneDelayed);
}

REGISTER_COMPONENT(SceneLoaderEndScreen);
