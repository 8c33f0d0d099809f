/*
 * Plays one background track at a time on a looping source that it adds to its own object, and
 * fades the volume with routines. `IsPlaying` flips as soon as Play or Stop is accepted, not when
 * the fade ends, so either can interrupt the other's fade. BGMusicManager keeps no state of its
 * own: it reads the mute switch from the preferences and acts on whichever player `Instance`
 * holds. MBBGMusic::Play does not look at the mute switch, so callers that must respect it go
 * through PlayCurrent.
 */
#include "common/media/MBBGMusic.h"

#include "common/CDebug.h"
#include "common/media/ramp.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

using namespace platform;

namespace Common {
namespace {

// Ramps the music source's volume from where it is to `to`; skips writes once the source is gone.
Routine RampVolume(MBBGMusic& music, float to, float duration) {
    co_await Ramp(music.world(), music._ac ? music._ac->volume : 0, to, duration,
                  [&music](float v) {
                      if (music._ac) {
                          music._ac->volume = v;
                      }
                  });
}

} // namespace

void MBBGMusic::Awake() {
    auto* source = object().add_component<AudioSource>();
    // The chosen track repeats until a stop; the rotation moves on only with the next Play. Volume
    // 0 lets the first fade-in rise from silence.
    source->loop = true;
    source->volume = 0;
    source->playOnAwake = false;
    source->bus = AudioBus::Music;
    _ac = source;
    // The newest player wins: a second one logs an error but still takes over `Instance`, and the
    // facade no longer reaches the earlier one.
    if (MBBGMusic* existing = Instance.get(); existing && existing != this) {
        CDebug::LogError("MBBGMusic:There is exist one:" + existing->object().name +
                         " save new onw:" + object().name);
    }
    Instance = this;
}

void MBBGMusic::Start() {
    if (playOnStart) {
        BGMusicManager::Instance().PlayCurrent();
    }
}

void MBBGMusic::OnDestroy() {
    // A newer player may already have taken `Instance`, and that one must not be cleared.
    if (Instance.get() == this) {
        Instance = {};
    }
    for (const std::string& track : _bgMusics) {
        world().system<AudioSystem>().release(track);
    }
}

std::string MBBGMusic::TrackKey() const {
    // Objects with the same name share one rotation, and a renamed object starts again from the
    // first track.
    return "cmn_mbgameMusic" + object().name;
}

void MBBGMusic::Play(float fadeDuration) {
    if (IsPlaying || _bgMusics.empty() || !_ac) {
        return;
    }
    IsPlaying = true;
    // Must come before set_clip, since Release works on the clip the source holds now. It also
    // covers a fade-out cut short below, whose own Release never runs.
    Release();
    // A list that shrank since the index was stored starts again from its first track.
    const int count = static_cast<int>(_bgMusics.size());
    int index = prefs::preferences().get_int(TrackKey(), 0);
    if (index < 0 || index >= count) {
        index = 0;
    }
    _ac->set_clip(_bgMusics[static_cast<std::size_t>(index)]);
    // Stored as the track starts, so quitting halfway still moves on to the next one. With three
    // tracks, a stored 2 plays the third and stores 0.
    prefs::preferences().set_int(TrackKey(), (index + 1) % count);
    // Cancels a fade-out still running, which would otherwise pull the volume down and stop the
    // new track at its end.
    stop_all_routines();
    start_routine(FadeIn(fadeDuration));
}

void MBBGMusic::Stop(float fadeDuration) {
    if (!IsPlaying) {
        return;
    }
    IsPlaying = false;
    stop_all_routines();
    start_routine(FadeOut(fadeDuration));
}

Routine MBBGMusic::FadeIn(float fadeDuration) {
    if (AudioSource* source = _ac.get()) {
        source->Stop();
        source->Play();
    }
    // The ramp starts from the current volume: a play that interrupts a fade-out at 0.3 rises from
    // 0.3 to `MAX_VOLUME`, not from 0.
    co_await RampVolume(*this, MAX_VOLUME, fadeDuration);
}

Routine MBBGMusic::FadeOut(float fadeDuration) {
    co_await RampVolume(*this, 0, fadeDuration);
    if (AudioSource* source = _ac.get()) {
        source->Stop();
    }
    Release();
}

void MBBGMusic::Release() {
    if (_ac && !_ac->clip.empty()) {
        world().system<AudioSystem>().release(_ac->clip);
    }
}

void MBBGMusic::Reflect(TypeBuilder<MBBGMusic>& t) {
    t.field("_bgMusics", &MBBGMusic::_bgMusics)
        .field("playOnStart", &MBBGMusic::playOnStart)
        .method("Play", &MBBGMusic::Play)
        .method("Stop", &MBBGMusic::Stop);
}

BGMusicManager& BGMusicManager::Instance() {
    static BGMusicManager manager;
    return manager;
}

bool BGMusicManager::Mute() const {
    return prefs::preferences().get_int(PPKEY, 0) == 1;
}

void BGMusicManager::Mute(bool muted) {
    // Stored even when no player exists, so the choice holds for the next one. Unmuting starts the
    // music even if StopCurrent had stopped it earlier.
    prefs::preferences().set_int(PPKEY, muted ? 1 : 0);
    if (MBBGMusic* music = MBBGMusic::Instance.get()) {
        if (muted) {
            music->Stop(0);
        } else {
            music->Play(2);
        }
    }
}

bool BGMusicManager::IfCurrentPlaying() const {
    const MBBGMusic* music = MBBGMusic::Instance.get();
    return music && music->IsPlaying;
}

void BGMusicManager::PlayCurrent(float fadeDuration) {
    // A request made while muted is dropped, not remembered.
    if (MBBGMusic* music = MBBGMusic::Instance.get(); music && !Mute()) {
        music->Play(fadeDuration);
    }
}

void BGMusicManager::StopCurrent(float fadeDuration) {
    if (MBBGMusic* music = MBBGMusic::Instance.get()) {
        music->Stop(fadeDuration);
    }
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::MBBGMusic, "MBBGMusic");
