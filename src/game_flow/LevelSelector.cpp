/*
 * Builds the row of level tiles and follows which one is nearest to the centre of the view. Awake
 * keeps one instance and calls SetUp, which fills the template tile and makes the others from it.
 * From then on LateUpdate gives the snapping view its target, scrolls once to the level entered
 * last, waits out the cooldown set by OnEnable and lets FindNearest move the focus. SetUp gives
 * each copy the index of its definition, and that index comes back through LastLevelTracker when
 * the map is centred.
 */
#include "game_flow/LevelSelector.h"

#include "common/media/VibrationManager.h"
#include "game_flow/LastLevelTracker.h"
#include "layout/MBScrollSnapping.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

#include <cmath>

using namespace platform;

namespace {
// Where `transform` stands across the screen: a UI element's centre in pixels, else its
// world position.
float horizontal_place(const Transform& transform) {
    // Pixels and world units cannot be compared, so the centre and the tiles must either all be UI
    // elements or all be plain objects.
    if (const auto* rect = transform.object().get_component<RectTransform>()) {
        return rect->rect().center().x;
    }
    return transform.position().x;
}
} // namespace

void LevelSelector::Awake() {
    // A second map removes its object and returns before SetUp, so it makes no tiles and leaves
    // the first one's handle alone.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    SetUp();
}

void LevelSelector::SetUp() {
    // Needs a template tile and at least one definition; otherwise no tiles are made and setUpDone
    // is not set.
    if (levelButtons.empty() || !levelButtons[0] || levels.empty()) {
        return;
    }
    LevelObject& tile = *levelButtons[0];
    tile.SetLevelObject(levels[0]);
    // Without a holder, the copies are placed beside the template under its own parent.
    Transform* holder = levelsHolder ? &levelsHolder->transform() : tile.transform().parent();
    // Starts at 1 because the template already shows the first definition: four levels give three
    // copies, with indices 1 to 3.
    for (std::size_t k = 1; k < levels.size(); ++k) {
        Object& copy = world().instantiate(tile.object(), holder);
        auto* made = copy.get_component<LevelObject>();
        made->levelIndex = static_cast<int>(k);
        made->SetLevelObject(levels[k]);
        levelButtons.emplace_back(made);
    }
    // Gives FindNearest a tile to compare with, so the first one keeps the focus unless another is
    // nearer.
    nearestButtonIndex = 0;
    nearestLevelObject = levelButtons[0];
    FindNearest();
    setUpDone = true;
}

// Starts a half-second pause on each enabling, whatever value the field held before. Resetting the
// reported index makes the middle tile be logged again even if it has not changed.
void LevelSelector::OnEnable() {
    enableCooldown = 0.5f;
    reported_ = -1;
}

Core::MBScrollSnapping* LevelSelector::snapping() const {
    return levelsHolder ? levelsHolder->object().get_component_in_parent<Core::MBScrollSnapping>()
                        : nullptr;
}

void LevelSelector::CentreLastPlayed() {
    // Set before the checks below, so there is one attempt for this instance even when it returns
    // early, and later scrolling is not pulled back.
    centred_ = true;
    const LastLevelTracker* tracker = LastLevelTracker::Instance.get();
    if (!tracker || tracker->LastLevelPlayed < 0 || !levelsHolder || !scrollCenter) {
        return;
    }
    const auto index = static_cast<std::size_t>(tracker->LastLevelPlayed);
    if (index >= levelButtons.size() || !levelButtons[index]) {
        return;
    }
    // The row's width on the screen against its width in its own units, so that a row caught
    // in the middle of the opening animation's zoom moves by the right amount.
    const float width_px = levelsHolder->rect().width;
    // A row without width on either side gives no usable scale, and a zero pixel width would
    // divide by zero.
    if (width_px <= 0 || levelsHolder->sizeDelta.x <= 0) {
        return;
    }
    const float shift =
        horizontal_place(*scrollCenter) - horizontal_place(levelButtons[index]->transform());
    // Converts the shift from pixels to the row's units. With the centre at 960 and the tile at
    // 1260, the shift is -300 pixels; a row 2000 units wide drawn 1000 pixels wide then moves by
    // -600 units.
    levelsHolder->anchoredPosition.x += shift * levelsHolder->sizeDelta.x / width_px;
    if (Core::MBScrollSnapping* snap = snapping()) {
        // Keeps the snapping view's index in step with the tile just moved to the centre.
        snap->SetSnappedChildIdx(static_cast<int>(index));
    }
}

void LevelSelector::LateUpdate() {
    // The row snaps to the tile nearest to the same centre that decides the focus, wherever
    // that centre falls on this screen.
    if (Core::MBScrollSnapping* snap = snapping(); snap && scrollCenter) {
        if (const auto* centre = scrollCenter->object().get_component<RectTransform>()) {
            const Vector2 at = centre->rect().center();
            snap->SnapTo = {at.x, at.y, 0};
        }
    }
    // Runs ahead of the cooldown check, so the row is already in place before tracking begins.
    if (!centred_) {
        CentreLastPlayed();
    }
    // The frame that uses up the last of the cooldown still returns here; tracking begins with the
    // next one.
    if (enableCooldown > 0) {
        enableCooldown -= world().time().delta();
        return;
    }
    FindNearest();
    // Writes to the log only when the index changes, not on each frame the same tile stays in the
    // middle.
    if (nearestButtonIndex != reported_ && nearestLevelObject) {
        reported_ = nearestButtonIndex;
        log_info("LevelSelector", "level map: " + nearestLevelObject->levelName + " in the middle");
    }
}

// Compares each tile with the nearest one so far, which is carried over from the previous call but
// measured at its present place. Only a strictly smaller distance takes over, so a tie keeps the
// current tile. With the centre at 500 and tiles at 300, 480 and 700, a search that starts from
// the first moves to index 1 and stays there, as the distances are 200, 20 and 200.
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
            // Sits inside the takeover branch, so a row at rest gives no pulses.
            if (VibrationManager* haptics = VibrationManager::instance.get()) {
                haptics->LightImpactHaptic();
            }
        }
    }
    // Must follow the loop, which clears the flag on the tiles it visits, including the nearest
    // one.
    if (LevelObject* nearest = nearestLevelObject.get()) {
        nearest->inFocus = true;
    }
}

// Starts the closing animation and a haptic but does not disable the map; LevelObject calls it
// while its own one-second wait runs.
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
