// Plays voice-over lines (the parents' notice before the parental gate) through the audio
// source on its own object; lives for the whole run.
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"

#include <string>

class VoiceOverPlayer : public platform::Behaviour {
public:
    inline static platform::Handle<VoiceOverPlayer> Instance;
    // The line played to the parents each time the parental gate is shown (a clip path).
    std::string ParentsVoiceOver;
    std::string LastAudioPlayed;

    // Puts `clip` on the source and plays it, cutting off whatever it was playing.
    void PlayAudio(std::string clip);
    void PlayParentsVoiceOver() { PlayAudio(ParentsVoiceOver); }

    void Awake() override;
    static void Reflect(platform::TypeBuilder<VoiceOverPlayer>& t);
};
