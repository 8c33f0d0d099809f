/*
 * Keeps a material's shader settings as a short list searched by name, where the first match
 * counts for both reading and writing.
 */
#include "platform/render/scene/material.h"

#include <algorithm>

namespace platform {

void Material::FloatProperty::Reflect(Fields<FloatProperty>& f) {
    f.field("name", &FloatProperty::name).field("value", &FloatProperty::value);
}

void Material::Reflect(TypeBuilder<Material>& t) {
    t.field("shader", &Material::shader).field("floats", &Material::floats);
}
REGISTER_COMPONENT(Material);

void Material::SetFloat(const std::string& name, float value) {
    auto it = std::find_if(floats.begin(), floats.end(),
                           [&](const FloatProperty& p) { return p.name == name; });
    if (it == floats.end()) {
        floats.push_back({name, value});
    } else {
        it->value = value;
    }
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = std::find_if(floats.begin(), floats.end(),
                           [&](const FloatProperty& p) { return p.name == name; });
    return it == floats.end() ? fallback : it->value;
}

float Material::visibility() const {
    // A material without the property counts as 0 and shows fully. A value of 0.25 gives 0.75, and
    // 1.5 is clamped to 1 and gives 0.
    return 1 - std::clamp(GetFloat("Disolve_Value"), 0.0f, 1.0f);
}

} // namespace platform
