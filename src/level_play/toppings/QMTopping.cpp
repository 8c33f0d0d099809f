/*
 * Lets a topping on the pizza be lifted again with the looks and button stored on it when it was
 * dropped. The selector may refuse the pick, and then the topping stays where it is.
 */
#include "level_play/toppings/QMTopping.h"

#include "level_play/props/MultipleAnimators.h"
#include "level_play/toppings/ToppingButton.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/world.h"

using namespace platform;

void QMTopping::Reflect(TypeBuilder<QMTopping>& t) {
    t.field("toppingSprite", &QMTopping::toppingSprite)
        .field("cookedToppingSprite", &QMTopping::cookedToppingSprite)
        .field("currentTopping", &QMTopping::currentTopping)
        .field("cookedSpriteRenderer", &QMTopping::cookedSpriteRenderer);
}
REGISTER_COMPONENT(QMTopping);

void QMTopping::Start() {
    if (SpriteRenderer* cooked = cookedSpriteRenderer.get()) {
        cooked->sprite = cookedToppingSprite;
    }
}

void QMTopping::OnMouseDown() {
    ToppingSelector* selector = ToppingSelector::instance.get();
    if (!selector ||
        !selector->PickTopping(toppingSprite, cookedToppingSprite, currentTopping.get())) {
        return;
    }
    // Drop() puts the topping back at this spot when it is let go after a mere tap.
    selector->PickedUpFrom(transform().position());
    MultipleAnimators* registry = MultipleAnimators::instance.get();
    if (const Animator* mine = object().get_component_in_children<Animator>(true);
        registry && mine) {
        // Taken out before the object is destroyed, so the registry keeps no handle to a dead
        // animator.
        std::erase_if(registry->animators,
                      [mine](const Handle<Animator>& entry) { return entry.get() == mine; });
    }
    world().destroy(object());
}
