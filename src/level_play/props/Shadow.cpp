/*
 * Recomputes the shadow's scale, alpha and position from the target's height each LateUpdate,
 * measured against the ground position that Start recorded. FadeOut hands the alpha over to a
 * tween, while scale and position go on following the target.
 */
#include "level_play/props/Shadow.h"

#include "platform/tween/transform_tweens.h"

#include <algorithm>

using namespace platform;

void Shadow::Reflect(TypeBuilder<Shadow>& t) {
    t.field("thisTransform", &Shadow::thisTransform)
        .field("initialPosition", &Shadow::initialPosition)
        .field("initialScale", &Shadow::initialScale)
        .field("targetTransform", &Shadow::targetTransform)
        .field("shadowSprite", &Shadow::shadowSprite)
        .field("shadowSprites", &Shadow::shadowSprites)
        .field("topDownView", &Shadow::topDownView)
        .method("FadeOut", &Shadow::FadeOut);
}
REGISTER_COMPONENT(Shadow);

void Shadow::Start() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
    Transform& self = *thisTransform;
    initialPosition = self.position();
    // The parent's scale has to be read before the next line detaches the shadow from it.
    initialScale = self.parent() ? self.parent()->local_scale() : Vector3{1, 1, 1};
    self.set_parent(nullptr, true);
}

void Shadow::LateUpdate() {
    Transform* self = thisTransform.get();
    const Transform* target = targetTransform.get();
    if (!self || !target) {
        return;
    }
    const Vector3 at = target->position();
    // A target 3 units up gives a lift of 0.3, so the scale is 1.15 times the initial one and the
    // alpha 0.1. From 4 units up the alpha is 0.
    const float lift = std::clamp((at.y - initialPosition.y) * 0.1f, 0.0f, 100.0f);
    self->set_local_scale((lift * 0.5f + 1) * initialScale);
    if (!fading_) {
        // A prop that is put away (poured into the bowl, eaten) leaves no shadow behind.
        const float alpha =
            target->object().active_in_hierarchy() ? std::clamp(0.4f - lift, 0.0f, 1.0f) : 0.0f;
        auto set_alpha = [alpha](SpriteRenderer* sprite) {
            if (sprite) {
                sprite->color.a = alpha;
            }
        };
        set_alpha(shadowSprite.get());
        for (const auto& sprite : shadowSprites) {
            set_alpha(sprite.get());
        }
    }
    if (lift > 0) {
        // Only x and z follow a lifted target; y stays at the recorded ground height.
        self->set_position({at.x, initialPosition.y, at.z});
    } else if (topDownView) {
        self->set_position(at);
    }
}

void Shadow::FadeOut() {
    if (SpriteRenderer* sprite = shadowSprite.get()) {
        // Without this flag LateUpdate would overwrite the tween's alpha every frame.
        fading_ = true;
        tween::color(*sprite, Color{0, 0, 0, 0}, 1);
    }
}
