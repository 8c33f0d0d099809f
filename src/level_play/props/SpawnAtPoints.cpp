/*
 * Makes one pass over the points in Start, placing a copy of a randomly drawn template at each and
 * leaving the point itself untouched.
 */
#include "level_play/props/SpawnAtPoints.h"

#include "platform/engine/random.h"
#include "platform/engine/world.h"

using namespace platform;

void SpawnAtPoints::Reflect(TypeBuilder<SpawnAtPoints>& t) {
    t.field("spawnObjects", &SpawnAtPoints::spawnObjects)
        .field("spawnPoints", &SpawnAtPoints::spawnPoints)
        .field("randomScale", &SpawnAtPoints::randomScale)
        .field("randomRotation", &SpawnAtPoints::randomRotation)
        .field("spawnInParent", &SpawnAtPoints::spawnInParent);
}
REGISTER_COMPONENT(SpawnAtPoints);

void SpawnAtPoints::Start() {
    // With no templates there would be no valid index to draw below.
    if (spawnObjects.empty()) {
        return;
    }
    Random& random = random_source();
    for (const auto& handle : spawnPoints) {
        const Transform* point = handle.get();
        const Object* original = spawnObjects[static_cast<std::size_t>(random.range(
                                                  0, static_cast<int>(spawnObjects.size())))]
                                     .get();
        // An empty point or template skips just this point, and the others are still filled.
        if (!point || !original) {
            continue;
        }
        Object& copy = world().instantiate(*original, transform().parent());
        copy.transform().set_position(point->position());
        const float size = random.range(1 - randomScale, 1 + randomScale);
        // This replaces the template's own scale: with `randomScale` 0.2 the copy ends between 0.8
        // and 1.2.
        copy.transform().set_local_scale({size, size, size});
    }
}
