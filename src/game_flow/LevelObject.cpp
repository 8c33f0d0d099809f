/*
 * Fills a tile from a level definition and carries out the steps between a tap and the loaded
 * scene. SetLevelObject copies the definition into the tile and checks that its scene exists; then
 * it either greys the tile or connects the button to EnterLevel. EnterLevel claims a static handle
 * shared by the tiles, so that one entry runs at a time, and starts EnterSequence. That routine
 * plays the animations for a second, then records the chosen level in ThemeManager and loads the
 * scene.
 */
#include "game_flow/LevelObject.h"

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"
#include "game_flow/CameraController.h"
#include "game_flow/LastLevelTracker.h"
#include "game_flow/LevelSelector.h"
#include "game_flow/StartMenu.h"
#include "game_flow/ThemeManager.h"
#include "gate/MBRateUsHelper.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/transform_tweens.h"

#include <filesystem>

using namespace platform;

namespace {
// How a tile looks when its level cannot be entered.
constexpr Color greyed{0.55f, 0.55f, 0.55f, 0.8f};

// Multiplies channel by channel, so the tint keeps some of the original colour and transparency:
// opaque white becomes 0.55 grey with alpha 0.8, and an alpha of 0.5 becomes 0.4. Applying it
// twice would darken the colour twice.
Color grey(const Color& c) {
    return {c.r * greyed.r, c.g * greyed.g, c.b * greyed.b, c.a * greyed.a};
}
} // namespace

void LevelObject::Start() {
    thisTransform = &transform();
    thisRectTransform = object().get_component<RectTransform>();
    if (level) {
        SetLevelObject(*level);
    }
}

bool LevelObject::scene_exists(QMSceneManager::scene sc) const {
    const auto& config = world().config();
    // The enum's value is used as an index into the configured scene list, so the two must keep
    // the same order.
    const auto index = static_cast<std::size_t>(sc);
    if (index >= config.scenes.size()) {
        return false;
    }
    // The overload with an error code returns false instead of throwing, so a path that cannot be
    // examined counts as a missing scene.
    std::error_code ec;
    return std::filesystem::exists(config.assets / "scenes" / (config.scenes[index] + ".json"), ec);
}

void LevelObject::SetLevelObject(const LevelScriptable& def) {
    levelName = def.levelName;
    if (Text* label = nameText.get()) {
        label->text = def.levelName;
        label->color = def.levelColor;
    }
    if (Image* icon = levelIcon.get()) {
        icon->sprite = def.levelIcon;
    }
    if (Image* play = PlayButton ? PlayButton->get_component<Image>() : nullptr) {
        play->sprite = def.levelPlayButton;
    }
    scene = def.scene;
    available = scene_exists(def.scene);
    if (!available) {
        log_error("LevelObject", "level '" + def.levelName + "' names scene " +
                                     std::to_string(static_cast<int>(def.scene)) +
                                     ", which the build does not have; its tile is greyed");
        // Comes after the label's colour is set, because it multiplies the colours it finds and a
        // later assignment would undo the grey. Returning here leaves the button without a
        // listener.
        grey_out();
        return;
    }
    if (Button* button = levelButton.get()) {
        // The listener holds a handle instead of a bare pointer and tests it on each tap, so it
        // does not call into a tile that is gone.
        button->add_listener([tile = Handle<LevelObject>(this)] {
            if (tile) {
                tile->EnterLevel();
            }
        });
    }
}

void LevelObject::grey_out() {
    if (Button* button = levelButton.get()) {
        button->interactable = false;
        if (Image* card = button->object().get_component<Image>()) {
            card->color = grey(card->color);
        }
    }
    if (Image* icon = levelIcon.get()) {
        icon->color = grey(icon->color);
    }
    if (Text* label = nameText.get()) {
        label->color = grey(label->color);
    }
}

void LevelObject::EnterLevel() {
    if (!available || entering_) {
        return;
    }
    // Claimed before the routine starts, so a second tap during the one-second wait is refused.
    // Nothing in this class resets it; it relies on the handle emptying when the tile goes away
    // with its scene.
    entering_ = this;
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(LevelSelectorClickSound);
    }
    start_routine(EnterSequence());
    if (VibrationManager* haptics = VibrationManager::instance.get()) {
        haptics->SelectionHaptic();
    }
}

Routine LevelObject::EnterSequence() {
    if (MBRateUsHelper* rate = MBRateUsHelper::Instance.get()) {
        rate->Prepeare();
    }
    if (Button* button = levelButton.get()) {
        button->interactable = false;
    }
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Bounce");
    }
    StartMenu* menu = StartMenu::instance.get();
    CameraController* camera = CameraController::instance.get();
    // The camera flight is optional and needs the menu, the camera and the end point. It lasts 1
    // second, the same as the wait below, so it ends about when the load is requested.
    if (menu && camera && menu->cameraOutroPoint) {
        tween::move(camera->transform(), menu->cameraOutroPoint->position(), 1,
                    {.ease = tween::Ease::InOutSine});
    }
    if (LevelSelector* map = LevelSelector::instance.get()) {
        map->CloseLevelSelector();
    }
    // Stored for the next time the map is built, when LevelSelector uses this index to scroll back
    // to the same tile.
    if (LastLevelTracker* tracker = LastLevelTracker::Instance.get()) {
        tracker->LastLevelPlayed = levelIndex;
    }
    co_await wait_seconds(1);
    // Index and name are both set before the load is requested, so that code in the new scene
    // finds the level just chosen.
    ThemeManager::instance().currentLevelIdx = levelIndex;
    ThemeManager::instance().currentLevelName = levelName;
    QMSceneManager::LoadScene(scene);
    auto& prefs = prefs::preferences();
    // Looked up again after the wait, since the helper found at the top of the routine may be gone
    // by now.
    MBRateUsHelper* rate = MBRateUsHelper::Instance.get();
    if (rate &&
        (prefs.get_int("SECOND_SESSION", 0) == 1 || prefs.get_int("THIRD+_SESSION", 0) == 1)) {
        rate->TryReview();
    }
}

// The available flag is left out because SetLevelObject works it out from the scene list.
void LevelObject::Reflect(TypeBuilder<LevelObject>& t) {
    t.field("thisTransform", &LevelObject::thisTransform)
        .field("thisRectTransform", &LevelObject::thisRectTransform)
        .field("thisAnimator", &LevelObject::thisAnimator)
        .field("nameText", &LevelObject::nameText)
        .field("levelIcon", &LevelObject::levelIcon)
        .field("levelButton", &LevelObject::levelButton)
        .field("PlayButton", &LevelObject::PlayButton)
        .field("level", &LevelObject::level)
        .field("inFocus", &LevelObject::inFocus)
        .field("LevelSelectorClickSound", &LevelObject::LevelSelectorClickSound)
        .field("levelName", &LevelObject::levelName)
        .field("scene", &LevelObject::scene)
        .field("levelIndex", &LevelObject::levelIndex)
        .method("EnterLevel", &LevelObject::EnterLevel);
}

REGISTER_COMPONENT(LevelObject);
