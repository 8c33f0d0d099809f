// The pizza's sphere trigger for toppings: while a topping is carried, the carrier inside it
// means a release places the topping. Placed toppings are parented below toppingsTransform.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/physics/physics.h"

class PizzaToppingCollider : public platform::Behaviour {
public:
    // The scene's pizza; a second one removes its own component at creation.
    inline static platform::Handle<PizzaToppingCollider> instance;
    // Parent of placed toppings; the pizza's own transform when unset.
    platform::Handle<platform::Transform> toppingsTransform;

    // The sphere trigger on the pizza's object, or null.
    platform::SphereCollider* Trigger() const;

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    static void Reflect(platform::TypeBuilder<PizzaToppingCollider>& t);
};
