/*
 * Passes a clip path from scene data on to the audio manager, and drops it when there is none.
 */
#include "game_flow/ButtonSound.h"

#include "common/media/AudioManager.h"

void ButtonSound::Play(std::string clip) {
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->Play(std::move(clip));
    }
}

void ButtonSound::Reflect(platform::TypeBuilder<ButtonSound>& t) {
    t.method("Play", &ButtonSound::Play);
}

REGISTER_COMPONENT(ButtonSound);
