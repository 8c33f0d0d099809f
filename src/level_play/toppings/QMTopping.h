// A topping placed on the pizza. A press on it picks it up again with the same variant.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>

class ToppingButton;

class QMTopping : public platform::Behaviour {
public:
    // The variant shown (sprite path).
    std::string toppingSprite;
    // Its baked look.
    std::string cookedToppingSprite;
    // The button it came from.
    platform::Handle<ToppingButton> currentTopping;
    // Renderer of the baked look; given cookedToppingSprite at start.
    platform::Handle<platform::SpriteRenderer> cookedSpriteRenderer;

    void Start() override;
    // Picks the topping up again: the selector carries it, the pizza's registry forgets its
    // animator and the topping object goes.
    void OnMouseDown() override;
    static void Reflect(platform::TypeBuilder<QMTopping>& t);
};
