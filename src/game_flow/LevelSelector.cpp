#include "game_flow/LevelSelector.h"

#include "common/media/VibrationManager.h"
#include "game_flow/LastLevelTracker.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cmath>

using namespace platform;

namespace {
// Where `transform` stands across the screen: a UI element's centre in pixels, else its
// world position.
float horizontal_place(const Transform& transform) {
    if (const auto* rect = transform.object().get_component<RectTransform>()) {
        return rect->rect().center().x;
    }
    return transform.position().x;
}
} // namespace

void LevelSelector::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    SetUp();
}

void LevelSelector::SetUp() {
    if (levelButtons.empty() || !levelButtons[0] || levels.empty()) {
        return;
    }
    LevelObject& tile = *levelButtons[0];
    tile.SetLevelObject(levels[0]);
    Transform* holder = levelsHolder ? &levelsHolder->transform() : tile.transform().parent();
    for (std::size_t k = 1; k < levels.size(); ++k) {
        Object& copy = world().instantiate(tile.object(), holder);
        auto* made = copy.get_component<LevelObject>();
        made->levelIndex = static_cast<int>(k);
        made->SetLevelObject(levels[k]);
        levelButtons.emplace_back(made);
    }
    nearestButtonIndex = 0;
    nearestLevelObject = levelButtons[0];
    FindNearest();
    setUpDone = true;
}

void LevelSelector::OnEnable() {
    enableCooldown = 0.5f;
    reported_ = -1;
}

void LevelSelector::CentreLastPlayed() {
    centred_ = true;
    const LastLevelTracker* tracker = LastLevelTracker::Instance.get();
    if (!tracker || tracker->LastLevelPlayed < 0 || !levelsHolder || !scrollCenter) {
        return;
    }
    const auto index = static_cast<std::size_t>(tracker->LastLevelPlayed);
    if (index >= levelButtons.size() || !levelButtons[index]) {
        return;
    }
    const Canvas* canvas = object().get_component_in_parent<Canvas>();
    const float pixels_per_unit = canvas ? canvas->scaleFactor() : 1;
    const float shift =
        horizontal_place(*scrollCenter) - horizontal_place(levelButtons[index]->transform());
    levelsHolder->anchoredPosition.x += shift / pixels_per_unit;
}

void LevelSelector::LateUpdate() {
    if (!centred_) {
        CentreLastPlayed();
    }
    if (enableCooldown > 0) {
        enableCooldown -= world().time().delta();
        return;
    }
    FindNearest();
    if (nearestButtonIndex != reported_ && nearestLevelObject) {
        reported_ = nearestButtonIndex;
        log_info("LevelSelector", "level map: " + nearestLevelObject->levelName + " in the middle");
    }
}

void LevelSelector::FindNearest() {
    if (!scrollCenter) {
        return;
    }
    const float centre = horizontal_place(*scrollCenter);
    auto distance = [centre](const LevelObject& tile) {
        return std::abs(horizontal_place(tile.transform()) - centre);
    };
    for (std::size_t i = 0; i < levelButtons.size(); ++i) {
        LevelObject* tile = levelButtons[i].get();
        if (!tile) {
            continue;
        }
        tile->inFocus = false;
        if (!nearestLevelObject || distance(*tile) < distance(*nearestLevelObject)) {
            nearestLevelObject = tile;
            nearestButtonIndex = static_cast<int>(i);
            if (VibrationManager* haptics = VibrationManager::instance.get()) {
                haptics->LightImpactHaptic();
            }
        }
    }
    if (LevelObject* nearest = nearestLevelObject.get()) {
        nearest->inFocus = true;
    }
}

void LevelSelector::CloseLevelSelector() {
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Outro");
    }
    if (VibrationManager* haptics = VibrationManager::instance.get()) {
        haptics->SelectionHaptic();
    }
}

void LevelSelector::Reflect(TypeBuilder<LevelSelector>& t) {
    t.field("thisAnimator", &LevelSelector::thisAnimator)
        .field("enableCooldown", &LevelSelector::enableCooldown)
        .field("levels", &LevelSelector::levels)
        .field("levelButtons", &LevelSelector::levelButtons)
        .field("levelsHolder", &LevelSelector::levelsHolder)
        .field("scrollCenter", &LevelSelector::scrollCenter)
        .field("nearestLevelObject", &LevelSelector::nearestLevelObject)
        .field("nearestButtonIndex", &LevelSelector::nearestButtonIndex)
        .field("setUpDone", &LevelSelector::setUpDone)
        .method("CloseLevelSelector", &LevelSelector::CloseLevelSelector);
}

REGISTER_COMPONENT(LevelSelector);
