/*
 * Hands one material to a list of sprites through a free function, so code without a
 * SetSpriteMaterial component can do the same.
 */
#include "level_play/props/SetSpriteMaterial.h"

using namespace platform;

void assign_material(const std::vector<Handle<SpriteRenderer>>& sprites,
                     const Handle<Material>& material) {
    for (const auto& handle : sprites) {
        // Empty entries are skipped, while the material is assigned unchecked, so an empty handle
        // replaces what the sprite had.
        if (SpriteRenderer* sprite = handle.get()) {
            sprite->material = material;
        }
    }
}

void SetSpriteMaterial::Reflect(TypeBuilder<SetSpriteMaterial>& t) {
    t.field("sprites", &SetSpriteMaterial::sprites)
        .field("material", &SetSpriteMaterial::material)
        .method("SetMaterial", &SetSpriteMaterial::SetMaterial);
}
REGISTER_COMPONENT(SetSpriteMaterial);

void SetSpriteMaterial::Start() {
    SetMaterial();
}

void SetSpriteMaterial::SetMaterial() {
    assign_material(sprites, material);
}
