// Lets scene data play a sound through the audio manager, from a button's action list:
//   {"target": {"ref": "settings", "component": "ButtonSound"}, "method": "Play",
//    "arg": "audio/sfx/click.ogg"}
#pragma once

#include "platform/engine/reflection.h"

#include <string>

class ButtonSound : public platform::Behaviour {
public:
    // Plays `clip` once on the audio manager's effects source; nothing without a manager.
    void Play(std::string clip);

    static void Reflect(platform::TypeBuilder<ButtonSound>& t);
};
