/*
 * Colours are drawn when ApplyColors is called, a new set on each call.
 */
#include "game_flow/Transition.h"

#include "platform/engine/random.h"

using namespace platform;

void Transition::ApplyColors() {
    auto between = [](float a, float b) { return random_source().range(a, b); };
    for (auto& handle : sprites) {
        if (SpriteRenderer* s = handle.get()) {
            // Each channel has its own draw, so the result can be a mix that lies off the straight
            // blend from color1 to color2. With red 0 to 1 and blue 0 to 1, red 0.9 with blue 0.1
            // is possible.
            s->color = {between(color1.r, color2.r), between(color1.g, color2.g),
                        between(color1.b, color2.b), 1};
        }
    }
}

void Transition::Reflect(TypeBuilder<Transition>& t) {
    t.field("sprites", &Transition::sprites)
        .field("color1", &Transition::color1)
        .field("color2", &Transition::color2)
        .field("applyColor", &Transition::applyColor)
        .method("ApplyColors", &Transition::ApplyColors);
}

REGISTER_COMPONENT(Transition);
