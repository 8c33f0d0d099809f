// Marks the topping carrier (on the carrier or one of its parents), so that the pizza's trigger
// knows it from other colliders.
#pragma once

#include "platform/engine/reflection.h"

class ToppingHolder : public platform::Component {
public:
    static void Reflect(platform::TypeBuilder<ToppingHolder>&) {}
};
