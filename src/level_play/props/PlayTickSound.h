// The game's one button-click sound, kept across scene loads; MBPlayTickSound buttons play it.
#pragma once

#include "platform/engine/reflection.h"

#include <string>

class PlayTickSound : public platform::Behaviour {
public:
    inline static platform::Handle<PlayTickSound> Instance;
    std::string ButtonclickSound;

    void PlayClickSound();

    void Awake() override;
    static void Reflect(platform::TypeBuilder<PlayTickSound>& t);
};

// Makes the button on its object tick when clicked.
class MBPlayTickSound : public platform::Behaviour {
public:
    void Start() override;
    static void Reflect(platform::TypeBuilder<MBPlayTickSound>& t);
};
