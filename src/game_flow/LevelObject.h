// One tile of the level map (and of the end screen's suggestions): shows a level's name,
// picture and play image, and enters the level when tapped.
#pragma once

#include "game_flow/LevelScriptable.h"
#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/ui/ui.h"

#include <optional>
#include <string>

class LevelObject : public platform::Behaviour {
public:
    platform::Handle<platform::Transform> thisTransform;
    platform::Handle<platform::RectTransform> thisRectTransform;
    // Plays "Bounce" when entered, "LevelScaleUp" / "LevelScaleDown" as the focus moves.
    platform::Handle<platform::Animator> thisAnimator;
    platform::Handle<platform::Text> nameText;
    platform::Handle<platform::Image> levelIcon;
    // The tap target.
    platform::Handle<platform::Button> levelButton;
    // The play image; its Image shows the level's play picture.
    platform::Handle<platform::Object> PlayButton;
    // A definition the tile applies to itself at start, if any.
    std::optional<LevelScriptable> level;
    // Set by the level map on the tile nearest to the centre.
    bool inFocus = false;
    std::string LevelSelectorClickSound;
    std::string levelName;
    QMSceneManager::scene scene = QMSceneManager::scene::GameOriginal;
    // Index of the tile's level on the map.
    int levelIndex = 0;
    // False when the definition names a scene the build does not have: the tile is greyed.
    bool available = true;

    // Shows `levelScriptable` on the tile and makes a tap enter it.
    void SetLevelObject(const LevelScriptable& levelScriptable);
    // The tap: bounces the tile, flies the camera away and loads the level a second later.
    void EnterLevel();

    void Start() override;
    static void Reflect(platform::TypeBuilder<LevelObject>& t);

private:
    platform::Routine EnterSequence();
    // Whether the build's scene list has `sc` and its file is there.
    bool scene_exists(QMSceneManager::scene sc) const;
    void grey_out();

    // The tile whose level is being entered; taps on any tile are ignored until its scene
    // replaces this one.
    inline static platform::Handle<LevelObject> entering_;
};
