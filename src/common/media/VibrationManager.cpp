/*
 * Plays one haptic pattern at a time and drops requests until the quiet time after it has passed.
 * The preset methods and the continuous mode both end in PlayPattern, so they share `isHapticOn`
 * and `invokeDelay`, and a preset also holds back the next continuous pulse.
 */
#include "common/media/VibrationManager.h"

#include "platform/engine/world.h"

using namespace platform;

// The first instance stays across scene loads; a later one destroys its own object and leaves
// `instance` alone.
void VibrationManager::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    world().keep_across_loads(object());
}

void VibrationManager::PlayPattern(haptics::Pattern pattern) {
    if (!isSettingsOn || isHapticOn) {
        return;
    }
    haptics::service().play(pattern);
    isHapticOn = true;
    // The method is passed by name, so the string must match the one registered in Reflect.
    invoke("ResetHaptic", invokeDelay);
}

void VibrationManager::StartContinuousHaptic(float, float delay) {
    // A call while the mode is on changes nothing, the delay included.
    if (isContinuousHapticOn) {
        return;
    }
    isContinuousHapticOn = true;
    invokeDelay = delay;
}

void VibrationManager::UpdateContinuousHaptic(float intensity) {
    if (isContinuousHapticOn) {
        ContinuousIntensity = intensity;
    }
}

void VibrationManager::Update() {
    if (!isSettingsOn || !isContinuousHapticOn || isHapticOn) {
        return;
    }
    // 1 and above is heavy, 0.7 medium, and exactly 0.5 still light. With a delay of 0.1 s this
    // gives at most about ten pulses a second.
    if (ContinuousIntensity >= 1) {
        HeavyImpactHaptic();
    } else if (ContinuousIntensity > 0.5f) {
        MediumImpactHaptic();
    } else {
        LightImpactHaptic();
    }
}

void VibrationManager::Reflect(TypeBuilder<VibrationManager>& t) {
    t.field("isSettingsOn", &VibrationManager::isSettingsOn)
        .field("invokeDelay", &VibrationManager::invokeDelay)
        .method("SelectionHaptic", &VibrationManager::SelectionHaptic)
        .method("SuccessHaptic", &VibrationManager::SuccessHaptic)
        .method("WarningHaptic", &VibrationManager::WarningHaptic)
        .method("FailureHaptic", &VibrationManager::FailureHaptic)
        .method("LightImpactHaptic", &VibrationManager::LightImpactHaptic)
        .method("MediumImpactHaptic", &VibrationManager::MediumImpactHaptic)
        .method("HeavyImpactHaptic", &VibrationManager::HeavyImpactHaptic)
        .method("RigidImpactHaptic", &VibrationManager::RigidImpactHaptic)
        .method("SoftImpactHaptic", &VibrationManager::SoftImpactHaptic)
        .method("ResetHaptic", &VibrationManager::ResetHaptic)
        .method("SetSettings", &VibrationManager::SetSettings)
        .method("StopContinuousHaptic", &VibrationManager::StopContinuousHaptic);
}

REGISTER_COMPONENT(VibrationManager);
