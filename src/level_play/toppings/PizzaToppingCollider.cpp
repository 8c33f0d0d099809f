#include "level_play/toppings/PizzaToppingCollider.h"

#include "level_play/toppings/ToppingHolder.h"
#include "level_play/toppings/ToppingSelector.h"
#include "platform/engine/world.h"

using namespace platform;

namespace {

// Whether `other` belongs to the topping carrier.
bool is_carrier(const Collider& other) {
    return other.object().get_component_in_parent<ToppingHolder>() != nullptr;
}

} // namespace

void PizzaToppingCollider::Reflect(TypeBuilder<PizzaToppingCollider>& t) {
    t.field("toppingsTransform", &PizzaToppingCollider::toppingsTransform);
}
REGISTER_COMPONENT(PizzaToppingCollider);

void PizzaToppingCollider::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(*this);
        return;
    }
    instance = this;
}

SphereCollider* PizzaToppingCollider::Trigger() const {
    return object().get_component<SphereCollider>();
}

void PizzaToppingCollider::OnTriggerEnter(Collider& other) {
    OnTriggerStay(other);
}

void PizzaToppingCollider::OnTriggerStay(Collider& other) {
    ToppingSelector* selector = ToppingSelector::instance.get();
    if (selector && selector->currentTopping && is_carrier(other)) {
        selector->canDropTopping = true;
    }
}

void PizzaToppingCollider::OnTriggerExit(Collider& other) {
    // Cleared whether or not a topping is still current: a flag left set after a missed drop
    // would place the next topping wherever the finger lets go.
    ToppingSelector* selector = ToppingSelector::instance.get();
    if (selector && is_carrier(other)) {
        selector->canDropTopping = false;
    }
}
