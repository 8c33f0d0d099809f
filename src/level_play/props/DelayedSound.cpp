/*
 * Schedules a clip by timer, from Start when playOnStart is set or whenever StartDelayedAction is
 * called.
 */
#include "level_play/props/DelayedSound.h"

#include "common/media/AudioManager.h"

using namespace platform;

void DelayedSound::Reflect(TypeBuilder<DelayedSound>& t) {
    t.field("delay", &DelayedSound::delay)
        .field("sound", &DelayedSound::sound)
        .field("playOnStart", &DelayedSound::playOnStart)
        .method("StartDelayedAction", &DelayedSound::StartDelayedAction)
        .method("PlaySound", &DelayedSound::PlaySound);
}
REGISTER_COMPONENT(DelayedSound);

void DelayedSound::Start() {
    if (playOnStart) {
        StartDelayedAction();
    }
}

void DelayedSound::StartDelayedAction() {
    // No clip is passed along: PlaySound reads the sound field when it runs, so a change made
    // during the delay is heard.
    invoke("PlaySound", delay);
}

void DelayedSound::PlaySound() {
    AudioManager::PlayIfPresent(sound);
}
