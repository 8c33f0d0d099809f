// Marks the mixing bowl.
#pragma once

#include "platform/engine/reflection.h"

class QMBowl : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<QMBowl>&) {}
};
