// The game's vibration feedback: preset patterns on request, a quiet time after each one in
// which further requests are dropped, and a continuous mode whose pulses grow with an intensity
// 0..1. Obeys the player's haptics switch. One lives for the whole run.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/haptics/haptics.h"

class VibrationManager : public platform::Behaviour {
public:
    inline static platform::Handle<VibrationManager> instance;
    // The haptics switch, written by the settings.
    bool isSettingsOn = true;
    // A pattern played and its quiet time not over yet.
    bool isHapticOn = false;
    bool isContinuousHapticOn = false;
    // Seconds of game time after each pattern in which requests are dropped.
    float invokeDelay = 0.1f;
    float ContinuousIntensity = 0;

    void SelectionHaptic() { PlayPattern(platform::haptics::Pattern::Selection); }
    void SuccessHaptic() { PlayPattern(platform::haptics::Pattern::Success); }
    void WarningHaptic() { PlayPattern(platform::haptics::Pattern::Warning); }
    void FailureHaptic() { PlayPattern(platform::haptics::Pattern::Failure); }
    void LightImpactHaptic() { PlayPattern(platform::haptics::Pattern::LightImpact); }
    void MediumImpactHaptic() { PlayPattern(platform::haptics::Pattern::MediumImpact); }
    void HeavyImpactHaptic() { PlayPattern(platform::haptics::Pattern::HeavyImpact); }
    void RigidImpactHaptic() { PlayPattern(platform::haptics::Pattern::RigidImpact); }
    void SoftImpactHaptic() { PlayPattern(platform::haptics::Pattern::SoftImpact); }

    // Ends the quiet time.
    void ResetHaptic() { isHapticOn = false; }
    void SetSettings(bool on) { isSettingsOn = on; }
    // Turns continuous mode on; `delay` becomes the quiet time from now on. `maxDuration` is
    // accepted for callers' sake and has no effect.
    void StartContinuousHaptic(float maxDuration, float delay);
    void UpdateContinuousHaptic(float intensity);
    void StopContinuousHaptic() { isContinuousHapticOn = false; }

    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<VibrationManager>& t);

private:
    void PlayPattern(platform::haptics::Pattern pattern);
};
