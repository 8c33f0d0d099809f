#include "game_flow/SceneLoaderEndScreen.h"

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"

void SceneLoaderEndScreen::LoadScene() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(ButtonMenuSound);
    }
    QMSceneManager::LoadScene(scene);
    if (VibrationManager* haptics = VibrationManager::instance.get()) {
        haptics->SelectionHaptic();
    }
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
