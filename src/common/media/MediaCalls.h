// The game's calls into the run-long sound and haptics managers, each skipped when its manager
// does not exist (a scene opened on its own in a test, a tool that runs without them).
//
//     PlaySound(snapSound);
//     Haptic(&VibrationManager::LightImpactHaptic);
#pragma once

#include "common/media/AudioManager.h"
#include "common/media/VibrationManager.h"

#include <string>

inline void PlaySound(const std::string& clip) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(clip);
    }
}

inline void Haptic(void (VibrationManager::*pattern)()) {
    if (VibrationManager* vibration = VibrationManager::instance.get()) {
        (vibration->*pattern)();
    }
}
