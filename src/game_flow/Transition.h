// Gives transition sprites random colours between two colours.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/sprite_renderer.h"

#include <vector>

class Transition : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::SpriteRenderer>> sprites;
    platform::Color color1{1, 1, 1, 1};
    platform::Color color2{1, 1, 1, 1};
    bool applyColor = false;

    // Each sprite gets red, green and blue drawn uniformly between the two colours, alpha 1.
    void ApplyColors();
    static void Reflect(platform::TypeBuilder<Transition>& t);
};
