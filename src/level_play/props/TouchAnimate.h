// A prop that answers a press with one of its animations and sounds, then rests for a while.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <string>
#include <vector>

class TouchAnimate : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    // States, one picked at random per press.
    std::vector<std::string> animations;
    // Seconds of rest after a press.
    float cooldown = 2;
    // Seconds left of the rest; the prop also rests for its first 2 s.
    float cooldownCount = 2;
    // Clips, one picked at random per press.
    std::vector<std::string> touchSounds;

    void Update() override;
    void OnMouseDown() override;
    static void Reflect(platform::TypeBuilder<TouchAnimate>& t);
};
