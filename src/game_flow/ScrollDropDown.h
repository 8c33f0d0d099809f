// On a vertical list that is closed and opened again: it reopens where it was left, for the
// rest of the run.
#pragma once

#include "platform/engine/reflection.h"

class ScrollDropDown : public platform::Behaviour {
public:
    // The list's vertical position, shared by every such list; a fresh run opens at the top.
    inline static float ScrollValue = 1;

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<ScrollDropDown>& t);
};
