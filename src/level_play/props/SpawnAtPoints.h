// Scatters copies of a few templates over fixed points at start, each a little bigger or smaller,
// so decorations such as stars or leaves never look stamped.
#pragma once

#include "platform/engine/reflection.h"

#include <vector>

class SpawnAtPoints : public platform::Behaviour {
public:
    // The templates, one picked at random per point.
    std::vector<platform::Handle<platform::Object>> spawnObjects;
    std::vector<platform::Handle<platform::Transform>> spawnPoints;
    // Each copy's uniform scale is drawn from [1 - randomScale, 1 + randomScale].
    float randomScale = 0.2f;
    // Kept for the scene data; copies are not turned.
    float randomRotation = 0.2f;
    // Kept for the scene data; copies always go under this object's parent.
    bool spawnInParent = true;

    void Start() override;
    static void Reflect(platform::TypeBuilder<SpawnAtPoints>& t);
};
