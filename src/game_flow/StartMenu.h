// The start menu of the menu scene: the intro flight, the Play button, and the way from the
// menu to the level map (or, on the very first Play of the installation, straight into the
// first level).
#pragma once

#include "game_flow/MenuCharacter.h"
#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <string>

class LevelSelector;

class StartMenu : public platform::Behaviour {
public:
    inline static platform::Handle<StartMenu> instance;

    platform::Handle<platform::Button> playButton;
    // The menu's own animations; state "Play" closes the menu.
    platform::Handle<platform::Animator> thisAnimator;
    platform::Handle<MenuCharacter> character;
    // Camera stops: start of the intro, the menu view, the level map and the flight away
    // when a level is entered.
    platform::Handle<platform::Transform> cameraIntroPoint;
    platform::Handle<platform::Transform> cameraPlayPoint;
    platform::Handle<platform::Transform> cameraLevelPoint;
    platform::Handle<platform::Transform> cameraOutroPoint;
    // The level map, inactive until it opens.
    platform::Handle<LevelSelector> levelSelector;
    // Clips (paths below assets/); empty ones are skipped.
    std::string CharacterIntoStingSound;
    std::string PlayButtonClickSound;
    std::string LevelSelectorIntroSound;
    // The first-Play flag as it was when the menu started.
    int firstTime = 1;

    // Flies the camera to the level map and opens it.
    void SwitchToLevelSelector();
    // Loads the first level.
    void StartOriginalTheme();
    // Plays the menu's closing animation.
    void CloseMenu();
    // Whether Play was pressed before in this installation: the child has played a level.
    static bool HasPlayed();

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<StartMenu>& t);

private:
    void OnPlay();
};
