/*
 * Exposes PlaySound by name through reflection and hands the clip it is given straight to
 * AudioManager::PlayIfPresent.
 */
#include "level_play/props/AnimationEventSound.h"

#include "common/media/AudioManager.h"

using namespace platform;

void AnimationEventSound::Reflect(TypeBuilder<AnimationEventSound>& t) {
    t.method("PlaySound", &AnimationEventSound::PlaySound);
}
REGISTER_COMPONENT(AnimationEventSound);

void AnimationEventSound::PlaySound(const std::string& sound) {
    AudioManager::PlayIfPresent(sound);
}
