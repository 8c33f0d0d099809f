// Sends the game to the start menu on its first frame.
#pragma once

#include "platform/engine/reflection.h"

class JumpToMainMenu : public platform::Behaviour {
public:
    bool isFirstUpdate = true;

    void Update() override;
    static void Reflect(platform::TypeBuilder<JumpToMainMenu>& t);
};
