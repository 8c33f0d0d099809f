// The target of animation events that make a sound: PlaySound(clip) plays it on the audio manager.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

class AnimationEventSound : public platform::Behaviour {
public:
    void PlaySound(const std::string& sound);
    static void Reflect(platform::TypeBuilder<AnimationEventSound>& t);
};
