// The game's sounds: one-shot effects, the progress sound of a stage (grating, pouring, a
// replayed hint), and the music and ambience sources, all behind the player's sound switch.
// One lives for the whole run; it also carries the framework's effects player.
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>
#include <vector>

class AudioManager : public platform::Behaviour {
public:
    inline static platform::Handle<AudioManager> instance;
    // The sound switch; every play checks it.
    bool isSettingsOn = true;
    // Sources set in the scene: one-shot effects, the single progress sound, music, ambience.
    platform::Handle<platform::AudioSource> _audioSource;
    platform::Handle<platform::AudioSource> _audioSoruceProgress;
    platform::Handle<platform::AudioSource> _audioSoruceMusic;
    platform::Handle<platform::AudioSource> _audioSoruceAmb;

    // Turns every sound of the manager on or off: each set source is enabled or disabled.
    void SetSettings(bool on);
    void SetAmb(bool on);
    // Plays a clip once on the effects source, over earlier ones.
    void Play(std::string clip);
    // Play on the scene's manager, when there is one (props and animation events).
    static void PlayIfPresent(std::string clip);
    // Plays one of `sounds` at random; nothing when the list is empty or has a blank entry.
    void PlayRandom(std::vector<std::string> sounds);
    bool IsPlaying() const;
    // Makes `clip` the progress sound and starts it from the beginning.
    void PlayProg(std::string clip);
    void PlayProgRandom(std::vector<std::string> clips);
    bool IsPlayingProg() const;
    // Plays `clip` once after `delay` seconds of game time, if sound is still on then.
    void PlayDelayed(std::string clip, float delay);
    // Stops the progress sound.
    void Stop();

    // The player's volumes 0..1 of music, effects and spoken lines (preferences floats, 1 when
    // absent); a setting of the same name (--set musicVolume=0.5) is stored over them first.
    inline static const std::string MusicVolumeKey = "musicVolume";
    inline static const std::string EffectsVolumeKey = "sfxVolume";
    inline static const std::string VoiceVolumeKey = "voiceVolume";
    void ApplyVolumes();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<AudioManager>& t);

private:
    static bool isEmpty(const std::vector<std::string>& clips);
    platform::Routine PlayAfter(std::string clip, float delay);
};
