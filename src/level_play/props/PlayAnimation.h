// Puts an animator in a named state at start ("Hidden" unless told), so a prop waits off stage.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <string>

class PlayAnimation : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    std::string startAnimation = "Hidden";

    void Start() override;
    static void Reflect(platform::TypeBuilder<PlayAnimation>& t);
};
