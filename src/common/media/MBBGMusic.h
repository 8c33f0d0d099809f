// Background music: rotates through its tracks, one per play, with volume fades. The next
// track's index is stored per player ("cmn_mbgameMusic" + the object's name), so the rotation
// goes on across launches. BGMusicManager is the plain facade the game calls, with the stored
// music mute switch ("cmn_music_mute").
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>
#include <vector>

namespace Common {

class MBBGMusic : public platform::Behaviour {
public:
    inline static platform::Handle<MBBGMusic> Instance;
    // The volume a fade-in reaches.
    inline static float MAX_VOLUME = 0.4f;

    platform::Handle<platform::AudioSource> _ac;
    // The tracks in order (clip paths).
    std::vector<std::string> _bgMusics;
    // Set from a play until the next stop.
    bool IsPlaying = false;
    // Starts playing (through the music manager, so the mute switch holds) when the scene starts.
    bool playOnStart = false;

    // Starts the next track, fading in over `fadeDuration` seconds; nothing while playing.
    void Play(float fadeDuration);
    // Fades out over `fadeDuration` seconds and stops; nothing while stopped.
    void Stop(float fadeDuration);
    // The preferences key of the next track's index.
    std::string TrackKey() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    static void Reflect(platform::TypeBuilder<MBBGMusic>& t);

private:
    platform::Routine FadeIn(float fadeDuration);
    platform::Routine FadeOut(float fadeDuration);
    // Drops the decoded samples of the source's clip (a playing voice keeps its own).
    void Release();
};

class BGMusicManager {
public:
    inline static const std::string PPKEY = "cmn_music_mute";
    static BGMusicManager& Instance();

    bool Mute() const;
    // Stores the switch; muting stops the music at once, unmuting plays it with a 2 s fade.
    void Mute(bool muted);
    bool IfCurrentPlaying() const;
    void PlayCurrent(float fadeDuration = 2);
    void StopCurrent(float fadeDuration = 0.5f);
};

} // namespace Common
