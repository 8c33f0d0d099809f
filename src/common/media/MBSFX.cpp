/*
 * Plays effects through two sources that it adds to its own object, so that changing or stopping
 * the loop does not cut off one-shots. New sounds are refused while the mute switch is on. The
 * Volume pair concerns the looping source alone; one-shots take their volume with each call.
 */
#include "common/media/MBSFX.h"

#include "platform/engine/world.h"

using namespace platform;

namespace Common {

void MBSFX::Awake() {
    world().keep_across_loads(object());
    auto add_source = [this] {
        auto* source = object().add_component<AudioSource>();
        source->playOnAwake = false;
        return Handle<AudioSource>(source);
    };
    _asForOneShot = add_source();
    _asForLooping = add_source();
    Instance = this;
    // Until this runs, Mute() reads false and Mute(bool) does nothing.
    _muted.emplace(PPKEY, false);
}

void MBSFX::Play(const std::string& ac, float volume) {
    if (!Mute() && !ac.empty() && _asForOneShot) {
        _asForOneShot->PlayOneShot(ac, volume);
    }
}

void MBSFX::Mute(bool muted) {
    if (!_muted) {
        return;
    }
    _muted->SetValue(muted);
    if (muted && _asForLooping) {
        _asForLooping->Stop();
    }
}

void MBSFX::PlayLoop(const std::string& ac, double specificTime) {
    if (Mute() || ac.empty() || !_asForLooping) {
        return;
    }
    _asForLooping->set_clip(ac);
    _asForLooping->loop = true;
    _asForLooping->Stop();
    // The position is set between Stop and Play, so that the loop starts from `specificTime`.
    _asForLooping->set_time(specificTime);
    _asForLooping->Play();
}

void MBSFX::StopLoop() {
    // Does nothing while muted: muting has already stopped the loop, and PlayLoop starts none
    // until it is lifted.
    if (!Mute() && _asForLooping) {
        _asForLooping->Stop();
    }
}

float MBSFX::Volume() const {
    return _asForLooping ? _asForLooping->volume : 0.0f;
}

void MBSFX::Volume(float volume) {
    if (_asForLooping) {
        _asForLooping->volume = volume;
    }
}

void MBSFX::PlayOnlyIfNotPlaying(const std::string& ac, float voulme) {
    if (Mute() || ac.empty()) {
        return;
    }
    const double now = real_time();
    // Each clip is tracked by itself. A 2 s clip started at 10.0 is refused until 12.0; plays made
    // directly through Play are not recorded here.
    if (auto it = _playing.find(ac); it != _playing.end() && now < it->second) {
        return;
    }
    _playing[ac] = now + length(ac);
    Play(ac, voulme);
}

void MBSFX::StopAll() {
    // One-shots play on, and the end times in `_playing` are kept.
    if (_asForLooping) {
        _asForLooping->Stop();
        _asForLooping->set_clip("");
    }
}

double MBSFX::real_time() const {
    return world().time().unscaled_time();
}

double MBSFX::length(const std::string& ac) const {
    return ac.empty() ? 0.0 : world().system<AudioSystem>().clip(ac)->length();
}

void MBSFX::Reflect(TypeBuilder<MBSFX>& t) {
    t.method("StopLoop", &MBSFX::StopLoop).method("StopAll", &MBSFX::StopAll);
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::MBSFX, "MBSFX");
