/*
 * Turns a component's playback fields into mixer voices held by the audio system. One main voice
 * carries the clip, and each one-shot adds an independent voice; all are known here only by id, so
 * a voice that has ended simply reads as Stopped. Starting requires an enabled component and
 * captures the settings of that moment, after which apply() keeps pushing volume, mute and loop to
 * the live voices. A start time set while nothing plays waits in playing_.start until the next
 * Play uses it up.
 */
#include "platform/audio/audio.h"
#include "platform/engine/log.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kModule = "audio";

} // namespace

void AudioSource::Play() {
    if (!is_active_and_enabled()) {
        return;
    }
    AudioSystem& audio = system();
    // One-shots resume before the main voice is looked at, so Play undoes a Pause even when no
    // clip is set.
    for (VoiceId shot : playing_.one_shots) {
        audio.set_paused(shot, false);
    }
    // A paused voice continues from where it stood; only a stopped or already playing one falls
    // through to a fresh start.
    if (audio.state(playing_.voice) == VoiceState::Paused) {
        audio.set_paused(playing_.voice, false);
        return;
    }
    if (clip.empty()) {
        if (!playing_.reported_no_clip) {
            log_error(kModule, "AudioSource on '" + object().name + "': Play without a clip");
            playing_.reported_no_clip = true;
        }
        return;
    }
    // Play on a sounding voice restarts it, and without this stop the old voice would go on beside
    // the new one.
    audio.stop(playing_.voice);
    playing_.voice =
        audio.play(audio.clip(clip), {effective_volume(), 1, loop, bus}, playing_.start);
    // The pending start serves one Play: after set_time(2.5) the next Play begins at 2.5 s, the
    // one after it at 0.
    playing_.start = 0;
}

void AudioSource::Stop() {
    AudioSystem& audio = system();
    audio.stop(playing_.voice);
    for (VoiceId shot : playing_.one_shots) {
        audio.stop(shot);
    }
    playing_.voice = 0;
    playing_.one_shots.clear();
    playing_.start = 0;
}

void AudioSource::Pause() {
    AudioSystem& audio = system();
    audio.set_paused(playing_.voice, true);
    for (VoiceId shot : playing_.one_shots) {
        audio.set_paused(shot, true);
    }
}

void AudioSource::PlayOneShot(const std::string& path, float volumeScale) {
    if (!is_active_and_enabled()) {
        return;
    }
    if (path.empty()) {
        log_error(kModule, "AudioSource on '" + object().name + "': PlayOneShot without a clip");
        return;
    }
    AudioSystem& audio = system();
    playing_.one_shots.push_back(
        audio.play(audio.clip(path), {effective_volume(), volumeScale, false, bus}));
}

bool AudioSource::isPlaying() const {
    const AudioSystem& audio = system();
    return audio.state(playing_.voice) == VoiceState::Playing ||
           std::any_of(playing_.one_shots.begin(), playing_.one_shots.end(),
                       [&](VoiceId shot) { return audio.state(shot) == VoiceState::Playing; });
}

double AudioSource::time() const {
    const AudioSystem& audio = system();
    return audio.state(playing_.voice) == VoiceState::Stopped ? playing_.start
                                                              : audio.position(playing_.voice);
}

void AudioSource::set_time(double seconds) {
    AudioSystem& audio = system();
    if (audio.state(playing_.voice) == VoiceState::Stopped) {
        playing_.start = std::max(0.0, seconds);
    } else {
        audio.set_position(playing_.voice, seconds);
    }
}

// Setting the same path again leaves playback untouched; a new path ends the main voice but lets
// one-shots ring out.
void AudioSource::set_clip(const std::string& path) {
    if (path != clip) {
        system().stop(playing_.voice);
        playing_.voice = 0;
        playing_.start = 0;
        clip = path;
    }
}

void AudioSource::OnEnable() {
    system().add(*this);
    if (playOnAwake && !clip.empty()) {
        Play();
    }
}

// Stops before leaving the system's list, since nothing would update the voices afterwards. Stop
// also discards a pending start time.
void AudioSource::OnDisable() {
    Stop();
    system().remove(*this);
}

float AudioSource::effective_volume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::apply(AudioSystem& audio) {
    const float gain = effective_volume();
    audio.set_volume(playing_.voice, gain);
    audio.set_loop(playing_.voice, loop);
    // Ended one-shots are dropped here, otherwise the list would grow with each PlayOneShot. Their
    // volumeScale sits in a separate voice setting, so the new gain does not overwrite it.
    std::erase_if(playing_.one_shots,
                  [&](VoiceId shot) { return audio.state(shot) == VoiceState::Stopped; });
    for (VoiceId shot : playing_.one_shots) {
        audio.set_volume(shot, gain);
    }
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("bus", &AudioSource::bus)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("PlayOneShot", &AudioSource::PlayOneShot);
}

REGISTER_COMPONENT(AudioSource);

} // namespace platform
