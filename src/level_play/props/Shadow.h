// A drop shadow under a prop: it stays on the ground when the prop is lifted, growing and
// fading with the height, so a carried item reads as off the table. It is not drawn while the
// prop is inactive.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/render/scene/sprite_renderer.h"

#include <vector>

class Shadow : public platform::Behaviour {
public:
    // The shadow's own transform; this object by default.
    platform::Handle<platform::Transform> thisTransform;
    // World position at start (the ground under the prop).
    platform::Vector3 initialPosition{0, 0, 0};
    // The local scale of the shadow's parent at start.
    platform::Vector3 initialScale{1, 1, 1};
    // The prop casting the shadow.
    platform::Handle<platform::Transform> targetTransform;
    platform::Handle<platform::SpriteRenderer> shadowSprite;
    std::vector<platform::Handle<platform::SpriteRenderer>> shadowSprites;
    // Seen from above: a prop on the ground keeps its shadow right under it.
    bool topDownView = false;

    // Fades shadowSprite to transparent black in 1 s; the height no longer sets its alpha.
    void FadeOut();

    void Start() override;
    void LateUpdate() override;
    static void Reflect(platform::TypeBuilder<Shadow>& t);

private:
    bool fading_ = false;
};
