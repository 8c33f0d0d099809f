// A level's definition: what its button shows and which scene it loads.
#pragma once

#include "game_flow/QMSceneManager.h"

#include <string>

struct LevelScriptable {
    // Name shown on the level button, recorded as the current level when entered.
    std::string levelName = "Italy";
    // Picture of the level button (path below assets/).
    std::string levelIcon;
    // Picture of the button's play image.
    std::string levelPlayButton;
    // Colour of the name text.
    platform::Color levelColor{1, 0, 0, 1};
    // The scene the level loads.
    QMSceneManager::scene scene = QMSceneManager::scene::GameOriginal;

    static void Reflect(platform::Fields<LevelScriptable>& f);
};
