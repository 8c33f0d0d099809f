/*
 * Update counts `touchDelay` down, and OnMouseOver starts a new bounce once it has run out.
 */
#include "level_play/props/TouchBounce.h"

#include "platform/engine/world.h"
#include "platform/tween/transform_tweens.h"

using namespace platform;

void TouchBounce::Reflect(TypeBuilder<TouchBounce>& t) {
    t.field("touchDelay", &TouchBounce::touchDelay);
}
REGISTER_COMPONENT(TouchBounce);

void TouchBounce::Update() {
    touchDelay -= world().time().delta();
}

void TouchBounce::OnMouseOver() {
    if (touchDelay > 0) {
        return;
    }
    // This covers both tweens, 0.2 s up and 0.2 s back.
    touchDelay = 0.4f;
    // Absolute sizes, so a bounce caught mid-way never grows the prop step by step.
    Transform& self = transform();
    tween::scale(
        self, {1.2f, 1.2f, 1.2f}, 0.2f,
        {.ease = tween::Ease::InOutCirc, .on_complete = [handle = Handle<Transform>(&self)] {
             // The prop may be destroyed while it grows, so the callback holds a handle and checks
             // it before shrinking.
             if (Transform* t = handle.get()) {
                 tween::scale(*t, {1, 1, 1}, 0.2f, {.ease = tween::Ease::InOutCirc});
             }
         }});
}
