// Gives a scroll view one push a second after it starts, to show the player that it scrolls.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

class AutoScroll : public platform::Behaviour {
public:
    // Push up (true) or to the right (false).
    bool verical = true;

    void Start() override;
    static void Reflect(platform::TypeBuilder<AutoScroll>& t);

private:
    platform::Routine Push();
};
