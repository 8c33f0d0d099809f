/*
 * Links buttons to one shared sound: MBPlayTickSound adds a click listener in Start, and the
 * listener goes through PlayTickSound::Instance to play the clip.
 */
#include "level_play/props/PlayTickSound.h"

#include "common/KeepFirstInstance.h"
#include "common/media/AudioManager.h"
#include "platform/ui/ui.h"

using namespace platform;

void PlayTickSound::Reflect(TypeBuilder<PlayTickSound>& t) {
    t.field("ButtonclickSound", &PlayTickSound::ButtonclickSound)
        .method("PlayClickSound", &PlayTickSound::PlayClickSound);
}
REGISTER_COMPONENT(PlayTickSound);

void PlayTickSound::Awake() {
    Common::KeepFirstInstance(Instance, *this);
}

void PlayTickSound::PlayClickSound() {
    AudioManager::PlayIfPresent(ButtonclickSound);
}

void MBPlayTickSound::Reflect(TypeBuilder<MBPlayTickSound>&) {}
REGISTER_COMPONENT(MBPlayTickSound);

void MBPlayTickSound::Start() {
    if (Button* button = object().get_component<Button>()) {
        button->add_listener([] {
            // The instance is looked up at each click, not captured, so a button may start before
            // the sound's object exists or outlive it.
            if (PlayTickSound* tick = PlayTickSound::Instance.get()) {
                tick->PlayClickSound();
            }
        });
    }
}
