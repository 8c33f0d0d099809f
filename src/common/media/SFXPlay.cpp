/*
 * Turns requests for sound effects into calls on the shared MBSFX instance under several play
 * policies. One-shots go straight to it, while sequences and keep-alive loops run as routines
 * hosted by a Behaviour. Routines look the instance up again after a wait instead of holding a
 * pointer, because it may go away while they are suspended. Both loops follow one path: start the
 * looping source, fade in, stay while `_flag` allows, fade out, then clear `_isPlaying`.
 */
#include "common/media/SFXPlay.h"

#include "common/CommonUtils.h"
#include "common/RandomSource.h"
#include "common/media/MBSFX.h"
#include "common/media/ramp.h"
#include "platform/audio/audio.h"

#include <span>

using namespace platform;

namespace Common {
namespace {

// The live, unmuted player, or none.
MBSFX* player() {
    MBSFX* sfx = MBSFX::Instance.get();
    return sfx && !sfx->Mute() ? sfx : nullptr;
}

// An empty name gives 0 without a clip lookup, so routines that wait for the result go on without
// a pause.
double clip_length(World& world, const std::string& ac) {
    return ac.empty() ? 0.0 : world.system<AudioSystem>().clip(ac)->length();
}

void write_loop_volume(float v) {
    if (MBSFX* s = MBSFX::Instance.get()) {
        s->Volume(v);
    }
}

// Fades the shared looping source from where it is to silence and stops it.
Routine FadeOutLoop(World& world, float duration) {
    // Starting from the current volume avoids a jump: a loop whose fade-in was cut at 0.4 fades
    // from 0.4, not from 1. A duration of zero or less goes straight to the stop.
    if (MBSFX* sfx = MBSFX::Instance.get(); sfx && duration > 0) {
        co_await Ramp(world, sfx->Volume(), 0, duration, write_loop_volume);
    }
    if (MBSFX* sfx = MBSFX::Instance.get()) {
        sfx->StopLoop();
    }
}

} // namespace

// The window belongs to this object, not to the clip: after a 2 s clip started at real time 10,
// any clip asked for before 12 is dropped, not queued. A muted call leaves the window as it was.
void SFXPlayOnlyOne::Play(const std::string& clip, float voulme) {
    MBSFX* sfx = player();
    if (!sfx || clip.empty() || sfx->real_time() < _canPlayTime) {
        return;
    }
    sfx->Play(clip, voulme);
    _canPlayTime = sfx->real_time() + sfx->length(clip);
}

void SFXPlayOnlyOne::Play(const std::vector<std::string>& clips, float voulme) {
    if (!clips.empty()) {
        Play(CommonUtils::GetRandom(std::span<const std::string>(clips)), voulme);
    }
}

// The list is moved into the routine, so the caller's copy may go. A second call runs beside the
// first sequence and does not replace it.
void SFXPlayInSequnce::Play(Behaviour& target, float voulme, std::vector<std::string> clips) {
    target.start_routine(PlayEnumerator(target.world(), voulme, std::move(clips)));
}

Routine SFXPlayInSequnce::PlayEnumerator(World& world, float voulme,
                                         std::vector<std::string> clips) {
    if (!player()) {
        co_return;
    }
    for (const std::string& clip : clips) {
        // Muting midway skips the sound but not the wait, so after unmuting the sequence resumes
        // at the clip it would have reached anyway.
        if (MBSFX* sfx = player()) {
            sfx->Play(clip, voulme);
        }
        co_await wait_seconds(clip_length(world, clip));
    }
}

void SFXLoop::StartOrContinue(Behaviour& target) {
    if (!player()) {
        return;
    }
    // Set before the start because Loop reads it after the fade-in.
    _flag = true;
    if (!_isPlaying) {
        target.start_routine(Loop(target.world()));
    }
}

SFXConstantly::SFXConstantly(std::string ac, float checkingInterval, float fadeInDuration,
                             float fadeOutDuration)
    : SFXLoop(std::move(ac), fadeInDuration, fadeOutDuration), _checkingInterval(checkingInterval) {
}

Routine SFXConstantly::Loop(World& world) {
    _isPlaying = true;
    if (MBSFX* sfx = MBSFX::Instance.get()) {
        // The 0 is the start position in the clip, not a volume; the ramp below sets the volume.
        sfx->PlayLoop(_ac, 0);
    }
    if (_fadeInDuration > 0) {
        co_await Ramp(world, 0, 1, _fadeInDuration, write_loop_volume);
    }
    // Each pass uses up the calls of the last interval. With an interval of 0.5 s and a last call
    // 0.2 s into a pass, the check at 0.5 goes on and the one at 1.0 starts the fade-out.
    while (_flag) {
        _flag = false;
        co_await wait_seconds(_checkingInterval);
    }
    co_await FadeOutLoop(world, _fadeOutDuration);
    _isPlaying = false;
}

SFXConstantlyWithFlag::SFXConstantlyWithFlag(Behaviour& target, std::string ac,
                                             bool randomSpecificTime, float fadeInDuration,
                                             float fadeOutDuration)
    : SFXLoop(std::move(ac), fadeInDuration, fadeOutDuration), _target(&target),
      _randomSpecificTime(randomSpecificTime) {}

void SFXConstantlyWithFlag::Set(bool flag) {
    if (flag && !_isPlaying) {
        _flag = true;
        if (Behaviour* target = _target.get()) {
            target->start_routine(Loop(target->world()));
        }
    } else if (!flag && _isPlaying) {
        _flag = false;
    }
}

Routine SFXConstantlyWithFlag::Loop(World& world) {
    _isPlaying = true;
    double start = 0;
    if (_randomSpecificTime) {
        start = RandomSource::Range(0.0f, static_cast<float>(clip_length(world, _ac)));
    }
    if (MBSFX* sfx = MBSFX::Instance.get()) {
        sfx->PlayLoop(_ac, start);
    }
    if (_fadeInDuration > 0) {
        // The flag is tested before each write, so clearing it 0.1 s into a 0.2 s fade leaves the
        // volume near 0.5, where FadeOutLoop takes over.
        co_await Ramp(world, 0, 1, _fadeInDuration, write_loop_volume, [this] { return _flag; });
    }
    while (_flag) {
        co_await next_frame();
    }
    co_await FadeOutLoop(world, _fadeOutDuration);
    _isPlaying = false;
}

namespace MBSFX_Helper {

void PlaySFX(const std::string& ac, float voulme) {
    if (MBSFX* sfx = MBSFX::Instance.get()) {
        sfx->Play(ac, voulme);
    }
}

std::optional<std::string> PlaySFX(const std::vector<std::string>& ac, float voulme) {
    MBSFX* sfx = player();
    if (!sfx || ac.empty()) {
        return std::nullopt;
    }
    const std::string& clip = CommonUtils::GetRandom(std::span<const std::string>(ac));
    sfx->Play(clip, voulme);
    return clip;
}

void PlaySFX(const std::string& ac, SFXPlayOnlyOne& onlyOne, float voulme) {
    onlyOne.Play(ac, voulme);
}

void PlaySFX(const std::vector<std::string>& ac, SFXPlayOnlyOne& onlyOne, float voulme) {
    onlyOne.Play(ac, voulme);
}

void PlaySFX(const std::vector<std::string>& ac, Behaviour& target, SFXPlayInSequnce& inSequnce,
             float voulme) {
    inSequnce.Play(target, voulme, ac);
}

void PlayOnlyIfNotPlaying(const std::string& ac, float voulme) {
    if (MBSFX* sfx = MBSFX::Instance.get()) {
        sfx->PlayOnlyIfNotPlaying(ac, voulme);
    }
}

// `ac` is taken by value because it is read while the routine runs, when a caller's temporary
// could be gone.
Routine PlaySFXAndWait(World& world, std::string ac, float voulme) {
    PlaySFX(ac, voulme);
    co_await wait_seconds(clip_length(world, ac));
}

} // namespace MBSFX_Helper

} // namespace Common
