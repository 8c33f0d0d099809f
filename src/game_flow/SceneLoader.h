// Put on buttons: loads a scene when used, at once or after a delay.
#pragma once

#include "game_flow/QMSceneManager.h"

#include <string>

class SceneLoader : public platform::Behaviour {
public:
    // The scene to load.
    QMSceneManager::scene scene = QMSceneManager::scene::MainMenu;
    // Sound played on use (an audio clip path below assets/).
    std::string ButtonMenuSound;

    // Plays the button sound, loads the scene and gives a selection haptic.
    void LoadScene();
    // Calls LoadScene after `delay` seconds of game time.
    void LoadSceneDelayed(float delay);

    static void Reflect(platform::TypeBuilder<SceneLoader>& t);
};
