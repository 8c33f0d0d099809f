// The player's settings: sound and haptics switches in a pop-up on the start menu, kept in the
// preferences ("soundsOn", "hapticsOn", 1 = on) and handed to the audio and haptics managers.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace Quillmoor {

class QMSettings : public platform::Behaviour {
public:
    inline static platform::Handle<QMSettings> Instance;
    // The pop-up's animations (triggers "Intro" and "Outro"); may be empty.
    platform::Handle<platform::Animator> settingsAnimator;
    platform::Handle<platform::Object> settingsPopup;
    platform::Handle<platform::Object> settingsPopupBG;
    bool soundsOn = true;
    bool hapticsOn = true;
    // Marks shown over each switch while its setting is off; may be empty.
    platform::Handle<platform::Object> soundsToggleSwitchOff;
    platform::Handle<platform::Object> hapticsToggleSwitchOff;
    bool isOpen = false;

    void OpenSettingsPopup();
    void CloseSettingsPopup();
    // Each call flips its setting; the argument is not looked at (buttons pass anything).
    void SetSounds(bool on);
    void SetHaptics(bool on);
    // Reads the stored settings (storing the current ones where none are) and applies them.
    void Setup();

    void Awake() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<QMSettings>& t);

private:
    platform::Routine Close();
    void ApplySounds();
    void ApplyHaptics();
};

} // namespace Quillmoor
