/*
 * Keeps one overlay alive across scene loads and drives its animator from counter every frame.
 */
#include "game_flow/CanvasLoading.h"

#include "platform/engine/world.h"

using namespace platform;

void CanvasLoading::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    world().keep_across_loads(object());
}

void CanvasLoading::Update() {
    const bool show = counter > 0;
    if (!show) {
        // Wipes out a surplus decrement: from -1, the next load's increment would reach only 0 and
        // the overlay would stay hidden.
        counter = 0;
    }
    if (Animator* a = animator.get()) {
        a->SetBool("Show", show);
    }
}

void CanvasLoading::Reflect(TypeBuilder<CanvasLoading>& t) {
    t.field("animator", &CanvasLoading::animator).field("counter", &CanvasLoading::counter);
}

REGISTER_COMPONENT(CanvasLoading);
