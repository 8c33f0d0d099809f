/*
 * Leads the player from the intro flight to a level. Awake wires the Play button and hides the
 * level map, Start reads the first-Play flag and flies the camera in, and OnPlay chooses between
 * loading the first level and opening the map. The flag lives in the preferences, with a copy in
 * firstTime that decides the branch. Camera, sound and haptics are optional: a missing manager
 * skips its effect and the flow goes on.
 */
#include "game_flow/StartMenu.h"

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"
#include "game_flow/CameraController.h"
#include "game_flow/LevelSelector.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

using namespace platform;

namespace {
// Preference: 1 (or absent) until Play is pressed for the first time in the installation.
constexpr const char* first_time_key = "FIRSTTIME";

// Needs the controller and both stops; with one missing there is no flight and the camera stays
// where it is.
void fly_camera(const Handle<Transform>& from, const Handle<Transform>& to, float seconds,
                tween::Ease ease) {
    CameraController* camera = CameraController::instance.get();
    if (camera && from && to) {
        camera->MoveFromTo(from->position(), to->position(), seconds, ease);
    }
}

void play_sound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(clip);
    }
}

void selection_haptic() {
    if (VibrationManager* haptics = VibrationManager::instance.get()) {
        haptics->SelectionHaptic();
    }
}
} // namespace

void StartMenu::Awake() {
    // A duplicate must leave before the listener is added, or it would hook itself to the button
    // as well.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    // Whatever time scale was set before does not carry over into the menu.
    world().time().set_time_scale(1);
    if (Button* button = playButton.get()) {
        // Captures a handle and tests it on each press, so a press after this menu is gone does
        // nothing.
        button->add_listener([menu = Handle<StartMenu>(this)] {
            if (menu) {
                menu->OnPlay();
            }
        });
    }
    if (LevelSelector* map = levelSelector.get()) {
        map->object().set_active(false);
    }
}

void StartMenu::Start() {
    // Overwrites a reflected value; the default of 1 makes a new installation count as a first
    // Play.
    firstTime = prefs::preferences().get_int(first_time_key, 1);
    fly_camera(cameraIntroPoint, cameraPlayPoint, 0.5f, tween::Ease::OutCirc);
    // The sting waits for nothing else that is playing, such as a level's last sound.
    AudioManager* audio = AudioManager::instance.get();
    if (audio && !CharacterIntoStingSound.empty() && !audio->IsPlaying()) {
        audio->Play(CharacterIntoStingSound);
    }
}

bool StartMenu::HasPlayed() {
    // Reads the preference, not firstTime, so it needs no menu instance; an absent key gives 1 and
    // therefore false.
    return prefs::preferences().get_int(first_time_key, 1) == 0;
}

void StartMenu::OnPlay() {
    // The button stays locked from the first press on, so a second press cannot start a
    // second way out of the menu while the first is under way.
    if (Button* button = playButton.get()) {
        button->interactable = false;
    }
    // On the first Play both the member and the preference become 0 before the level loads, so the
    // next Play, in this menu or a later one, goes to the level map.
    if (firstTime == 1) {
        firstTime = 0;
        prefs::preferences().set_int(first_time_key, 0);
        StartOriginalTheme();
        return;
    }
    SwitchToLevelSelector();
}

void StartMenu::StartOriginalTheme() {
    play_sound(PlayButtonClickSound);
    QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    selection_haptic();
}

void StartMenu::SwitchToLevelSelector() {
    play_sound(PlayButtonClickSound);
    // Starts from the menu stop, not from the camera's current place, and takes twice as long as
    // the 0.5 second intro flight.
    fly_camera(cameraPlayPoint, cameraLevelPoint, 1, tween::Ease::InOutBack);
    CloseMenu();
    if (MenuCharacter* menuCharacter = character.get()) {
        menuCharacter->PlayAnimation("Outro");
    }
    if (LevelSelector* map = levelSelector.get()) {
        // Undoes the deactivation from Awake; the map becomes active at once, while the camera is
        // still on its way.
        map->object().set_active(true);
    }
    AudioManager* audio = AudioManager::instance.get();
    if (audio && !LevelSelectorIntroSound.empty()) {
        // The delay of 1 matches the length of the camera flight above, so change the two
        // together.
        audio->PlayDelayed(LevelSelectorIntroSound, 1);
    }
    // Repeated from OnPlay because this method is also registered by name and can be called
    // without passing through there.
    if (Button* button = playButton.get()) {
        button->interactable = false;
    }
}

void StartMenu::CloseMenu() {
    // Closing is only an animation and a haptic; the menu object itself stays active.
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Play");
    }
    selection_haptic();
}

void StartMenu::Reflect(TypeBuilder<StartMenu>& t) {
    t.field("playButton", &StartMenu::playButton)
        .field("thisAnimator", &StartMenu::thisAnimator)
        .field("character", &StartMenu::character)
        .field("cameraIntroPoint", &StartMenu::cameraIntroPoint)
        .field("cameraPlayPoint", &StartMenu::cameraPlayPoint)
        .field("cameraLevelPoint", &StartMenu::cameraLevelPoint)
        .field("cameraOutroPoint", &StartMenu::cameraOutroPoint)
        .field("levelSelector", &StartMenu::levelSelector)
        .field("CharacterIntoStingSound", &StartMenu::CharacterIntoStingSound)
        .field("PlayButtonClickSound", &StartMenu::PlayButtonClickSound)
        .field("LevelSelectorIntroSound", &StartMenu::LevelSelectorIntroSound)
        .field("firstTime", &StartMenu::firstTime)
        .method("SwitchToLevelSelector", &StartMenu::SwitchToLevelSelector)
        .method("StartOriginalTheme", &StartMenu::StartOriginalTheme)
        .method("CloseMenu", &StartMenu::CloseMenu);
}

REGISTER_COMPONENT(StartMenu);
