/*
 * Requests the main menu scene from the first Update and does nothing in later ones.
 */
#include "game_flow/JumpToMainMenu.h"

#include "game_flow/QMSceneManager.h"

void JumpToMainMenu::Update() {
    if (!isFirstUpdate) {
        return;
    }
    // Cleared before the load, so a further update cannot request the scene again.
    isFirstUpdate = false;
    QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
}

void JumpToMainMenu::Reflect(platform::TypeBuilder<JumpToMainMenu>& t) {
    t.field("isFirstUpdate", &JumpToMainMenu::isFirstUpdate);
}

REGISTER_COMPONENT(JumpToMainMenu);
