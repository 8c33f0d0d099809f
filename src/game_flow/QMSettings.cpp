/*
 * Keeps two switches in step in three places: the member, the stored preference and the manager
 * that obeys it. Setup carries stored values to the members and on to the managers, while
 * SetSounds and SetHaptics flip a member, store it and apply it. The pop-up runs Setup each time
 * it opens, so its marks match what is stored.
 */
#include "game_flow/QMSettings.h"

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <string>

using namespace platform;

namespace Quillmoor {
namespace {

const std::string kSoundsKey = "soundsOn";
const std::string kHapticsKey = "hapticsOn";

// A stored switch: only 1 reads as on. Absent, the current value is stored.
bool read_switch(const std::string& key, bool current) {
    auto& store = prefs::preferences();
    if (store.has_key(key)) {
        return store.get_int(key) == 1;
    }
    // Written at once, so the next read finds the key and no longer depends on the caller's
    // default.
    store.set_int(key, current ? 1 : 0);
    return current;
}

// The mark stands for the off state, hence the inverted flag; an empty handle is skipped.
void show_when_off(const Handle<Object>& mark, bool on) {
    if (Object* o = mark.get()) {
        o->set_active(!on);
    }
}

void selection_haptic() {
    if (VibrationManager* vibration = VibrationManager::instance.get()) {
        vibration->SelectionHaptic();
    }
}

} // namespace

void QMSettings::Awake() {
    // A duplicate destroys its object and leaves Instance on the first one.
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
}

void QMSettings::Start() {
    Setup();
}

void QMSettings::Setup() {
    // The member serves as the default: with nothing stored, soundsOn stays true and 1 is written;
    // a stored 0 turns it off.
    soundsOn = read_switch(kSoundsKey, soundsOn);
    hapticsOn = read_switch(kHapticsKey, hapticsOn);
    ApplySounds();
    ApplyHaptics();
}

void QMSettings::ApplySounds() {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->SetSettings(soundsOn);
    }
    show_when_off(soundsToggleSwitchOff, soundsOn);
}

void QMSettings::ApplyHaptics() {
    if (VibrationManager* vibration = VibrationManager::instance.get()) {
        // Without a manager the setting is still kept in the member and the preferences; the next
        // Setup tries to hand it over again.
        vibration->isSettingsOn = hapticsOn;
    }
    show_when_off(hapticsToggleSwitchOff, hapticsOn);
}

void QMSettings::OpenSettingsPopup() {
    isOpen = true;
    selection_haptic();
    // Both objects are made active before the trigger is set; either handle may be empty.
    for (const auto& o : {settingsPopup, settingsPopupBG}) {
        if (Object* popup = o.get()) {
            popup->set_active(true);
        }
    }
    Setup();
    if (Animator* animator = settingsAnimator.get()) {
        animator->SetTrigger("Intro");
    }
}

void QMSettings::CloseSettingsPopup() {
    // Closing runs as a routine because it has to wait for the animation before hiding anything.
    start_routine(Close());
}

Routine QMSettings::Close() {
    // Cleared before the wait, so isOpen already reads false while the pop-up is still animating
    // out.
    isOpen = false;
    if (Animator* animator = settingsAnimator.get()) {
        animator->SetTrigger("Outro");
        // Leaves the "Outro" animation 0.3 seconds on screen; without an animator there is no wait
        // and the objects are hidden at once.
        co_await wait_seconds(0.3);
    }
    for (const auto& o : {settingsPopup, settingsPopupBG}) {
        if (Object* popup = o.get()) {
            popup->set_active(false);
        }
    }
    selection_haptic();
}

void QMSettings::SetSounds(bool) {
    // Flips the member, not the stored number, so the members must have been loaded by Setup
    // before the first press.
    soundsOn = !soundsOn;
    prefs::preferences().set_int(kSoundsKey, soundsOn ? 1 : 0);
    ApplySounds();
}

void QMSettings::SetHaptics(bool) {
    hapticsOn = !hapticsOn;
    // Stored before it is applied, as 1 or 0, the form read_switch expects.
    prefs::preferences().set_int(kHapticsKey, hapticsOn ? 1 : 0);
    ApplyHaptics();
}

void QMSettings::Reflect(TypeBuilder<QMSettings>& t) {
    t.field("settingsAnimator", &QMSettings::settingsAnimator)
        .field("settingsPopup", &QMSettings::settingsPopup)
        .field("settingsPopupBG", &QMSettings::settingsPopupBG)
        .field("soundsOn", &QMSettings::soundsOn)
        .field("hapticsOn", &QMSettings::hapticsOn)
        .field("soundsToggleSwitchOff", &QMSettings::soundsToggleSwitchOff)
        .field("hapticsToggleSwitchOff", &QMSettings::hapticsToggleSwitchOff)
        .method("OpenSettingsPopup", &QMSettings::OpenSettingsPopup)
        .method("CloseSettingsPopup", &QMSettings::CloseSettingsPopup)
        .method("SetSounds", &QMSettings::SetSounds)
        .method("SetHaptics", &QMSettings::SetHaptics)
        .method("Setup", &QMSettings::Setup);
}

} // namespace Quillmoor

REGISTER_COMPONENT_AS(Quillmoor::QMSettings, "QMSettings");
