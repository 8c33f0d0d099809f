/*
 * Tracks which topping slot lies under a held pointer, with a sphere cast in the updates between
 * press and release. The result stays in hittedOne for getToppingArea() and is dropped in the
 * update that sees the release.
 */
#include "level_play/toppings/AccurateToppingHolder.h"

#include "game_flow/MainCamera.h"
#include "level_play/toppings/ToppingArea.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

using namespace platform;

void AccurateToppingHolder::Reflect(TypeBuilder<AccurateToppingHolder>& t) {
    t.field("isDragging", &AccurateToppingHolder::isDragging)
        .field("hittedOne", &AccurateToppingHolder::hittedOne)
        .field("rayRadius", &AccurateToppingHolder::rayRadius);
}
REGISTER_COMPONENT(AccurateToppingHolder);

ToppingArea* AccurateToppingHolder::getToppingArea() const {
    return hittedOne.get();
}

void AccurateToppingHolder::Update() {
    const Input& input = world().system<Input>();
    if (!isDragging) {
        // Casting starts with the next update; the press itself only sets the flag.
        isDragging = input.get_button_down("Fire1");
        return;
    }
    if (input.get_button_up("Fire1")) {
        hittedOne.reset();
        isDragging = false;
        return;
    }
    Camera* camera = MainCamera::instance && MainCamera::instance->GetCamera()
                         ? MainCamera::instance->GetCamera()
                         : Camera::main(world());
    if (!camera) {
        return;
    }
    const auto hit = world().system<PhysicsWorld>().sphere_cast(
        camera->screen_point_to_ray(input.pointer_position()), rayRadius, PhysicsWorld::infinity,
        LayerMask::of({"DropToppings"}));
    // A cast that hits nothing leaves the earlier slot in place, while a hit on an object without
    // a ToppingArea turns it to null.
    if (hit && hit->collider) {
        hittedOne = hit->collider->object().get_component<ToppingArea>();
    }
}
