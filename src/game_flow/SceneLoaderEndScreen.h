// Put on end-screen buttons: plays the button's sound and loads a scene, at once or later.
#pragma once

#include "game_flow/QMSceneManager.h"

#include <string>

class SceneLoaderEndScreen : public platform::Behaviour {
public:
    QMSceneManager::scene scene = QMSceneManager::scene::MainMenu;
    // Sound of the button (an audio clip path below assets/).
    std::string ButtonMenuSound;

    // Plays the sound, loads the scene and gives a selection haptic.
    void LoadScene();
    // Calls LoadScene after `delay` seconds of game time.
    void LoadSceneDelayed(float delay);

    static void Reflect(platform::TypeBuilder<SceneLoaderEndScreen>& t);
};
