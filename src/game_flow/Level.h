// Marks the root of a level's content.
#pragma once

#include "platform/engine/reflection.h"

class Level : public platform::Behaviour {
public:
    static void Reflect(platform::TypeBuilder<Level>&) {}
};
