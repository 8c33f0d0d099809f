// The flash of the camera when the picture is taken: a state machine with a state "Flash".
#pragma once

#include "platform/engine/reflection.h"

class Flash : public platform::Behaviour {
public:
    // Plays "Flash" on the object's state machine.
    void playAnim();

    static void Reflect(platform::TypeBuilder<Flash>& t);
};
