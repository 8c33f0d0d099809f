// A look that sprites share: a shader name and its float properties, changed at run time by
// props and animations. The sprite shader reads one property: "Disolve_Value", 0 draws the sprite
// whole and 1 lets it vanish (it fades out in between).
#pragma once

#include "platform/engine/reflection.h"

#include <string>
#include <vector>

namespace platform {

class Material : public Behaviour {
public:
    struct FloatProperty {
        std::string name;
        float value = 0;
        static void Reflect(Fields<FloatProperty>& f);
    };
    std::string shader = "Sprites/Default";
    std::vector<FloatProperty> floats;

    // Sets the property, adding it when the material lacks it.
    void SetFloat(const std::string& name, float value);
    // The property's value, or `fallback` when the material lacks it.
    float GetFloat(const std::string& name, float fallback = 0) const;
    // How much of a sprite drawn with this material shows, 0..1.
    float visibility() const;

    static void Reflect(TypeBuilder<Material>& t);
};

} // namespace platform
