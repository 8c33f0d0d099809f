/*
 * Keeps a single player and sends each line through one audio source, which is created on the
 * first line if the object has none.
 */
#include "game_flow/VoiceOverPlayer.h"

#include "platform/engine/world.h"

using namespace platform;

void VoiceOverPlayer::Awake() {
    // A later copy leaves before it can replace Instance, so callers keep reaching the first
    // player.
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().keep_across_loads(object());
}

void VoiceOverPlayer::PlayAudio(std::string clip) {
    AudioSource* source = object().get_component<AudioSource>();
    if (!source) {
        source = object().add_component<AudioSource>();
        // Playback is left to the Play call below.
        source->playOnAwake = false;
    }
    source->set_clip(clip);
    source->Play();
}

void VoiceOverPlayer::Reflect(TypeBuilder<VoiceOverPlayer>& t) {
    t.field("ParentsVoiceOver", &VoiceOverPlayer::ParentsVoiceOver)
        .field("LastAudioPlayed", &VoiceOverPlayer::LastAudioPlayed)
        .method("PlayAudio", &VoiceOverPlayer::PlayAudio)
        .method("PlayParentsVoiceOver", &VoiceOverPlayer::PlayParentsVoiceOver);
}

REGISTER_COMPONENT(VoiceOverPlayer);
