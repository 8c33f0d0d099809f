// Remembers which tile of the level map was entered last, across scene loads, so that
// the map reopens there when the player comes back.
#pragma once

#include "platform/engine/reflection.h"

class LastLevelTracker : public platform::Behaviour {
public:
    inline static platform::Handle<LastLevelTracker> Instance;
    // Index of the level entered last; -1 before any.
    int LastLevelPlayed = -1;

    void Awake() override;
    static void Reflect(platform::TypeBuilder<LastLevelTracker>& t);
};
