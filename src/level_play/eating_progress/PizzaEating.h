// The finished pizza cut for feeding: every slice gets a copy of the pizza's toppings, so the
// slices look like the pizza the child made.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"

#include <vector>

class PizzaEating : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    // The finished pizza's topping layer.
    platform::Handle<platform::Transform> toppingArea;
    // One per slice; each receives a copy of toppingArea at its own origin.
    std::vector<platform::Handle<platform::Transform>> pizzaSlices;

    // Copies the topping layer onto every slice (done at start).
    void CreatePizza();
    // Stops thisAnimator.
    void DisableAnimator();

    void Start() override;
    static void Reflect(platform::TypeBuilder<PizzaEating>& t);
};
