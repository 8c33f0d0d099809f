// A prop that says something as it appears and plays a state a little after it is asked to,
// with or without its closing sound.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>

class DelayedAnimation : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    // Played at start.
    std::string introSound;
    float delay = 2;
    // Played with the delayed state.
    std::string OutroSound;

    // After `delay` seconds plays OutroSound, then the state.
    void PlayDelayed(const std::string& animation);
    // The same without the sound.
    void PlayDelayedNoSound(const std::string& animation);

    void Start() override;
    static void Reflect(platform::TypeBuilder<DelayedAnimation>& t);

private:
    platform::Routine play_later(std::string animation, bool withSound);
};
