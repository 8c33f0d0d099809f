// The framework's effects player: a one-shot source and a single looping source on its own
// object, behind a stored mute switch ("cmn_sfx_mute"). MBSFX_Helper and the play policies
// (SFXPlay.h) go through its Instance.
#pragma once

#include "common/PlayerPrefsHelper.h"
#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"

#include <map>
#include <optional>
#include <string>

namespace Common {

class MBSFX : public platform::Behaviour {
public:
    inline static const std::string PPKEY = "cmn_sfx_mute";
    // The live player: the last one created.
    inline static platform::Handle<MBSFX> Instance;

    platform::Handle<platform::AudioSource> _asForOneShot;
    platform::Handle<platform::AudioSource> _asForLooping;
    // For each clip played through PlayOnlyIfNotPlaying: the real time at which it has ended.
    std::map<std::string, double> _playing;

    // Plays a clip once at `volume` (0..1) unless muted.
    void Play(const std::string& ac, float volume = 1);
    bool Mute() const { return _muted && _muted->Value(); }
    // Stores a changed switch; muting also stops the loop.
    void Mute(bool muted);
    // Loops `ac` from `specificTime` seconds on the looping source, unless muted.
    void PlayLoop(const std::string& ac, double specificTime = 0);
    void StopLoop();
    float Volume() const;
    void Volume(float volume);
    // Plays `ac` unless the same clip started through here has not ended yet.
    void PlayOnlyIfNotPlaying(const std::string& ac, float voulme = 1);
    // Stops the loop and forgets its clip.
    void StopAll();

    // Seconds since the start of the run, whatever the time scale.
    double real_time() const;
    // How long a clip lasts, in seconds.
    double length(const std::string& ac) const;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBSFX>& t);

private:
    std::optional<PlayerPrefsHelper::BoolHolder> _muted;
};

} // namespace Common
