/*
 * Clones the pizza's topping layer under each slice that is present when the component starts, and
 * can switch the animator off on request.
 */
#include "level_play/eating_progress/PizzaEating.h"

#include "platform/engine/log.h"
#include "platform/engine/world.h"

using namespace platform;

void PizzaEating::Reflect(TypeBuilder<PizzaEating>& t) {
    t.field("thisAnimator", &PizzaEating::thisAnimator)
        .field("toppingArea", &PizzaEating::toppingArea)
        .field("pizzaSlices", &PizzaEating::pizzaSlices)
        .method("CreatePizza", &PizzaEating::CreatePizza)
        .method("DisableAnimator", &PizzaEating::DisableAnimator);
}
REGISTER_COMPONENT(PizzaEating);

void PizzaEating::Start() {
    CreatePizza();
}

void PizzaEating::CreatePizza() {
    const Transform* toppings = toppingArea.get();
    if (!toppings) {
        // A missing topping layer is reported only when slices are waiting for it.
        if (!pizzaSlices.empty()) {
            log_error("PizzaEating", object().name + ": no toppingArea to put on the slices");
        }
        return;
    }
    for (const auto& handle : pizzaSlices) {
        if (Transform* slice = handle.get()) {
            Transform& copy = world().instantiate(toppings->object(), slice).transform();
            // The slice is the parent, so a zero position and the identity rotation put the copy
            // at the slice's own origin. Earlier copies are not removed: a second call adds
            // another set.
            copy.set_local_position({0, 0, 0});
            copy.set_local_rotation({1, 0, 0, 0});
        }
    }
}

void PizzaEating::DisableAnimator() {
    if (Animator* animator = thisAnimator.get()) {
        animator->set_enabled(false);
    }
}
