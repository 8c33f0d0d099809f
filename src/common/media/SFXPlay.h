// The framework's effect shortcuts and play policies, all through MBSFX::Instance and silent
// while it is muted or absent:
//   MBSFX_Helper          - static one-liners, with a random pick from a list;
//   SFXPlayOnlyOne        - a sound never overlaps itself (real-time window of its length);
//   SFXPlayInSequnce      - clips one after another;
//   SFXConstantly         - a loop kept alive by calls at least once per checking interval;
//   SFXConstantlyWithFlag - a loop kept alive while a flag stays set.
// The loops share MBSFX's single looping source: two running at once fight over it.
#pragma once

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Common {

class SFXPlayOnlyOne {
public:
    void Play(const std::string& clip, float voulme = 1);
    void Play(const std::vector<std::string>& clips, float voulme = 1);

private:
    double _canPlayTime = 0;
};

class SFXPlayInSequnce {
public:
    // Starts the sequence on `target`, which hosts it.
    void Play(platform::Behaviour& target, float voulme, std::vector<std::string> clips);

private:
    static platform::Routine PlayEnumerator(platform::World& world, float voulme,
                                            std::vector<std::string> clips);
};

// What the two keep-alive loops share: the clip, the fades, the flag and the start.
class SFXLoop {
public:
    virtual ~SFXLoop() = default;
    // Unless muted: sets the flag and, if the loop is not running, starts it on `target`.
    void StartOrContinue(platform::Behaviour& target);
    bool IsPlaying() const { return _isPlaying; }

protected:
    SFXLoop(std::string ac, float fadeInDuration, float fadeOutDuration)
        : _ac(std::move(ac)), _fadeInDuration(fadeInDuration), _fadeOutDuration(fadeOutDuration) {}
    virtual platform::Routine Loop(platform::World& world) = 0;

    std::string _ac;
    float _fadeInDuration;
    float _fadeOutDuration;
    bool _isPlaying = false;

public:
    // A call arrived since the last check (SFXConstantly); the loop goes on while it is set
    // (SFXConstantlyWithFlag, whose owner reads and writes it).
    bool _flag = false;
};

class SFXConstantly : public SFXLoop {
public:
    SFXConstantly(std::string ac, float checkingInterval, float fadeInDuration = 0.2f,
                  float fadeOutDuration = 0.2f);

private:
    platform::Routine Loop(platform::World& world) override;

    float _checkingInterval;
};

class SFXConstantlyWithFlag : public SFXLoop {
public:
    SFXConstantlyWithFlag(platform::Behaviour& target, std::string ac,
                          bool randomSpecificTime = false, float fadeInDuration = 0.2f,
                          float fadeOutDuration = 0.2f);
    // True starts the loop (fading in), false lets it fade out.
    void Set(bool flag);

private:
    platform::Routine Loop(platform::World& world) override;

    platform::Handle<platform::Behaviour> _target;
    bool _randomSpecificTime;
};

namespace MBSFX_Helper {

void PlaySFX(const std::string& ac, float voulme = 1);
// The clip that played, or none while muted.
std::optional<std::string> PlaySFX(const std::vector<std::string>& ac, float voulme = 1);
void PlaySFX(const std::string& ac, SFXPlayOnlyOne& onlyOne, float voulme = 1);
void PlaySFX(const std::vector<std::string>& ac, SFXPlayOnlyOne& onlyOne, float voulme = 1);
void PlaySFX(const std::vector<std::string>& ac, platform::Behaviour& target,
             SFXPlayInSequnce& inSequnce, float voulme = 1);
void PlayOnlyIfNotPlaying(const std::string& ac, float voulme = 1);
// Plays the clip once (unless muted) and ends after its length in game time, muted or not.
platform::Routine PlaySFXAndWait(platform::World& world, std::string ac, float voulme = 1);

} // namespace MBSFX_Helper

} // namespace Common
