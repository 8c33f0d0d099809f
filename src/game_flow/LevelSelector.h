// The level map: a sideways row of level tiles, one per level definition, that tracks the
// tile nearest to the centre of the view.
#pragma once

#include "game_flow/LevelObject.h"
#include "game_flow/LevelScriptable.h"
#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <vector>

namespace Core {
class MBScrollSnapping;
}

class LevelSelector : public platform::Behaviour {
public:
    inline static platform::Handle<LevelSelector> instance;

    // State "Outro" closes the map.
    platform::Handle<platform::Animator> thisAnimator;
    // Time after each opening during which the nearest tile is not tracked.
    float enableCooldown = 1;
    // The level definitions, in map order.
    std::vector<LevelScriptable> levels;
    // The tiles: element 0 is the template placed in the scene, the rest are made from it.
    std::vector<platform::Handle<LevelObject>> levelButtons;
    // Parent of the tiles: the scrolled content.
    platform::Handle<platform::RectTransform> levelsHolder;
    // The point whose horizontal position counts as the centre of the view.
    platform::Handle<platform::Transform> scrollCenter;
    platform::Handle<LevelObject> nearestLevelObject;
    int nearestButtonIndex = 0;
    bool setUpDone = false;

    // Plays the map's closing animation.
    void CloseLevelSelector();

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    static void Reflect(platform::TypeBuilder<LevelSelector>& t);

private:
    void SetUp();
    void FindNearest();
    // Scrolls the row so that the tile entered last stands in the centre.
    void CentreLastPlayed();
    // The snapping scroll view around the tiles, if any.
    Core::MBScrollSnapping* snapping() const;

    bool centred_ = false;
    // The tile last written to the log as the one in the middle; -1 since the map opened.
    int reported_ = -1;
};
