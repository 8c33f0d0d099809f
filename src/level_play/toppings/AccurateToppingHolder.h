// The precise slot picker: while the pointer is held, a thin sphere cast from the main camera
// through the pointer finds the topping slot under it on the "DropToppings" layer.
#pragma once

#include "platform/engine/reflection.h"

class ToppingArea;

class AccurateToppingHolder : public platform::Behaviour {
public:
    // The pointer is held and tracked.
    bool isDragging = false;
    // The slot under the pointer last hit; cleared on release.
    platform::Handle<ToppingArea> hittedOne;
    // Radius of the sphere cast, in world units.
    float rayRadius = 0.05f;

    // The slot under the pointer, or null.
    ToppingArea* getToppingArea() const;

    void Update() override;
    static void Reflect(platform::TypeBuilder<AccurateToppingHolder>& t);
};
