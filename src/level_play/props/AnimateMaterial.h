// Drives one float property of a material from animations or scene data, e.g. dissolving a
// prop away: UpdateMaterial(v) puts the material on its sprites and sets the property to v.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/material.h"
#include "platform/render/scene/sprite_renderer.h"

#include <string>
#include <vector>

class AnimateMaterial : public platform::Behaviour {
public:
    platform::Handle<platform::Material> material;
    std::string property = "Disolve_Value";
    // The range an animation of the property covers, and its length in seconds.
    float startValue = 0;
    float endValue = 1;
    float time = 10;
    std::vector<platform::Handle<platform::SpriteRenderer>> sprites;

    void UpdateMaterial(float v);
    // Kept for scene data that calls it; the property moves only through UpdateMaterial.
    void StartAnimation() {}

    static void Reflect(platform::TypeBuilder<AnimateMaterial>& t);
};
