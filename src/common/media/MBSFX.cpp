#include "common/media/MBSFX.h"

#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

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
    _muted = prefs::preferences().get_int(PPKEY, 0) == 1;
}

void MBSFX::Play(const std::string& ac, float volume) {
    if (!_muted && !ac.empty() && _asForOneShot) {
        _asForOneShot->PlayOneShot(ac, volume);
    }
}

void MBSFX::Mute(bool muted) {
    if (muted != _muted) {
        _muted = muted;
        prefs::preferences().set_int(PPKEY, muted ? 1 : 0);
    }
    if (_muted && _asForLooping) {
        _asForLooping->Stop();
    }
}

void MBSFX::PlayLoop(const std::string& ac, double specificTime) {
    if (_muted || ac.empty() || !_asForLooping) {
        return;
    }
    _asForLooping->set_clip(ac);
    _asForLooping->loop = true;
    _asForLooping->Stop();
    _asForLooping->set_time(specificTime);
    _asForLooping->Play();
}

void MBSFX::StopLoop() {
    if (!_muted && _asForLooping) {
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
    if (_muted || ac.empty()) {
        return;
    }
    const double now = real_time();
    if (auto it = _playing.find(ac); it != _playing.end() && now < it->second) {
        return;
    }
    _playing[ac] = now + length(ac);
    Play(ac, voulme);
}

void MBSFX::StopAll() {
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
