/*
 * Routes the game's sounds to four sources set in the scene and keeps one manager alive across
 * scene loads. The play calls check the sound switch first, then hand the clip to a source; the
 * random variants pick a clip and go through the single-clip calls. Volumes take another path:
 * from settings into the stored preferences, and from there to the audio buses.
 */
#include "common/media/AudioManager.h"

#include "common/CommonUtils.h"
#include "common/media/MBSFX.h"
#include "platform/engine/log.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <algorithm>

using namespace platform;

void AudioManager::Awake() {
    // A second manager, such as one in a scene loaded later, destroys its own object and returns
    // before it touches `instance` or the volumes, so the first one stays in charge.
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    world().keep_across_loads(object());
    // The framework's effects player rides along, so there is one of it for the whole run.
    if (!object().get_component<Common::MBSFX>()) {
        object().add_component<Common::MBSFX>();
    }
    ApplyVolumes();
}

void AudioManager::ApplyVolumes() {
    const std::pair<const std::string&, AudioBus> volumes[] = {
        {MusicVolumeKey, AudioBus::Music},
        {EffectsVolumeKey, AudioBus::Effects},
        {VoiceVolumeKey, AudioBus::Voice}};
    auto& store = prefs::preferences();
    for (const auto& [key, bus] : volumes) {
        if (settings().has(key)) {
            // The fallback -1 lies outside 0..1, so a read that falls back to it ends in the error
            // branch and leaves the stored volume as it was.
            const float given = settings().get<float>(key, -1);
            if (given >= 0 && given <= 1) {
                store.set_float(key, given);
            } else {
                log_error("audio", "setting " + key +
                                       " must be a number from 0 to 1; the stored "
                                       "volume is kept");
            }
        }
        float volume = store.get_float(key, 1);
        // Written as a negated range test so that NaN, which fails every comparison, is caught
        // too. A stored 1.5 plays at 1 rather than being written back corrected.
        if (!(volume >= 0 && volume <= 1)) {
            volume = 1;
        }
        world().system<AudioSystem>().set_bus_volume(bus, volume);
    }
}

void AudioManager::SetSettings(bool on) {
    isSettingsOn = on;
    // The player's switch means every sound of the game: music players, voice-over and the
    // framework's effects fall silent with it too.
    world().system<AudioSystem>().set_muted(!on);
    // Sources left unset in the scene are skipped. Switching on enables all four, the ambience
    // too, whatever SetAmb chose before.
    for (AudioSource* source : {_audioSource.get(), _audioSoruceProgress.get(),
                                _audioSoruceMusic.get(), _audioSoruceAmb.get()}) {
        if (source) {
            source->set_enabled(on);
        }
    }
}

void AudioManager::SetAmb(bool on) {
    if (AudioSource* amb = _audioSoruceAmb.get()) {
        amb->set_enabled(on);
    }
}

void AudioManager::Play(std::string clip) {
    if (isSettingsOn && !clip.empty() && _audioSource) {
        _audioSource->PlayOneShot(clip, 1);
    }
}

void AudioManager::PlayIfPresent(std::string clip) {
    if (AudioManager* audio = instance.get()) {
        audio->Play(std::move(clip));
    }
}

void AudioManager::PlayRandom(std::vector<std::string> sounds) {
    // The list is tested before the draw: {"a", ""} plays nothing at all, rather than "a" on some
    // calls and silence on others.
    if (isSettingsOn && !isEmpty(sounds)) {
        Play(Common::CommonUtils::GetRandom(sounds));
    }
}

bool AudioManager::IsPlaying() const {
    return _audioSource && _audioSource->isPlaying();
}

void AudioManager::PlayProg(std::string clip) {
    if (!isSettingsOn || clip.empty() || !_audioSoruceProgress) {
        return;
    }
    // This source holds a single clip, so a new progress sound replaces the one under way, whereas
    // Play lets one-shots overlap.
    _audioSoruceProgress->set_clip(clip);
    _audioSoruceProgress->Stop();
    _audioSoruceProgress->Play();
}

void AudioManager::PlayProgRandom(std::vector<std::string> clips) {
    if (isSettingsOn && !isEmpty(clips)) {
        PlayProg(Common::CommonUtils::GetRandom(clips));
    }
}

bool AudioManager::IsPlayingProg() const {
    return _audioSoruceProgress && _audioSoruceProgress->isPlaying();
}

void AudioManager::PlayDelayed(std::string clip, float delay) {
    // The switch is checked here and again by Play after the wait. A call made while sound is off
    // is dropped, even if sound comes back before the delay ends.
    if (isSettingsOn && !clip.empty()) {
        start_routine(PlayAfter(std::move(clip), delay));
    }
}

// `clip` is taken by value because the routine outlives the call that started it; a reference
// could dangle by the time the wait is over.
Routine AudioManager::PlayAfter(std::string clip, float delay) {
    co_await wait_seconds(delay);
    Play(clip);
}

void AudioManager::Stop() {
    // One-shots already sounding and plays still waiting in PlayAfter are not affected.
    if (_audioSoruceProgress) {
        _audioSoruceProgress->Stop();
    }
}

bool AudioManager::isEmpty(const std::vector<std::string>& clips) {
    return clips.empty() ||
           std::any_of(clips.begin(), clips.end(), [](const std::string& c) { return c.empty(); });
}

void AudioManager::Reflect(TypeBuilder<AudioManager>& t) {
    t.field("isSettingsOn", &AudioManager::isSettingsOn)
        .field("_audioSource", &AudioManager::_audioSource)
        .field("_audioSoruceProgress", &AudioManager::_audioSoruceProgress)
        .field("_audioSoruceMusic", &AudioManager::_audioSoruceMusic)
        .field("_audioSoruceAmb", &AudioManager::_audioSoruceAmb)
        .method("SetSettings", &AudioManager::SetSettings)
        .method("SetAmb", &AudioManager::SetAmb)
        .method("Play", &AudioManager::Play)
        .method("PlayProg", &AudioManager::PlayProg)
        .method("PlayDelayed", &AudioManager::PlayDelayed)
        .method("Stop", &AudioManager::Stop);
}

REGISTER_COMPONENT(AudioManager);
