/*
 * Puts one material on a set of sprites and sets a float property on it, so a caller that passes
 * changing values to UpdateMaterial animates the effect.
 */
#include "level_play/props/AnimateMaterial.h"

#include "level_play/props/SetSpriteMaterial.h"

using namespace platform;

void AnimateMaterial::Reflect(TypeBuilder<AnimateMaterial>& t) {
    t.field("material", &AnimateMaterial::material)
        .field("property", &AnimateMaterial::property)
        .field("startValue", &AnimateMaterial::startValue)
        .field("endValue", &AnimateMaterial::endValue)
        .field("time", &AnimateMaterial::time)
        .field("sprites", &AnimateMaterial::sprites)
        .method("UpdateMaterial", &AnimateMaterial::UpdateMaterial)
        .method("StartAnimation", &AnimateMaterial::StartAnimation);
}
REGISTER_COMPONENT(AnimateMaterial);

void AnimateMaterial::UpdateMaterial(float v) {
    assign_material(sprites, material);
    if (Material* m = material.get()) {
        // The value goes through as given; it is not clamped to the range from startValue to
        // endValue.
        m->SetFloat(property, v);
    }
}
