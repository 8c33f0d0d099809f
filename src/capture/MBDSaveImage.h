// A developer's button: each click saves the whole screen, interface included, as "test.png".
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

class MBDSaveImage : public platform::Behaviour {
public:
    void Awake() override;
    static void Reflect(platform::TypeBuilder<MBDSaveImage>& t);

private:
    platform::Routine SaveScreen();
};
