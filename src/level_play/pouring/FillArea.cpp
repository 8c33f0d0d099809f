/*
 * Paints a patch once: Fill sets the flag, plays the look and destroys the trigger, which Awake
 * looks up on its own object if scene data named none.
 */
#include "level_play/pouring/FillArea.h"

#include "platform/engine/world.h"

using namespace platform;

void FillArea::Reflect(TypeBuilder<FillArea>& t) {
    t.field("thisAnimator", &FillArea::thisAnimator)
        .field("thisCollider", &FillArea::thisCollider)
        .field("filled", &FillArea::filled)
        .method("Fill", &FillArea::Fill);
}
REGISTER_COMPONENT(FillArea);

void FillArea::Awake() {
    if (!thisCollider) {
        thisCollider = object().get_component<Collider>();
    }
}

void FillArea::Fill() {
    // Set before the optional parts are looked at, so a patch without an animator or collider
    // still counts as filled.
    filled = true;
    if (Animator* animator = thisAnimator.get()) {
        animator->Play("Fill");
    }
    if (Collider* collider = thisCollider.get()) {
        world().destroy(*collider);
    }
}
