// Gives a set of sprites one material at start (or on SetMaterial).
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/material.h"
#include "platform/render/scene/sprite_renderer.h"

#include <vector>

class SetSpriteMaterial : public platform::Behaviour {
public:
    std::vector<platform::Handle<platform::SpriteRenderer>> sprites;
    platform::Handle<platform::Material> material;

    void SetMaterial();

    void Start() override;
    static void Reflect(platform::TypeBuilder<SetSpriteMaterial>& t);
};

// Gives every sprite of `sprites` the material (shared by AnimateMaterial).
void assign_material(const std::vector<platform::Handle<platform::SpriteRenderer>>& sprites,
                     const platform::Handle<platform::Material>& material);
