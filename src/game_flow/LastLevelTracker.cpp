/*
 * Holds one shared index, which LevelObject writes when a level is entered and LevelSelector reads
 * to centre its row.
 */
#include "game_flow/LastLevelTracker.h"

#include "common/KeepFirstInstance.h"
#include "platform/engine/world.h"

using namespace platform;

void LastLevelTracker::Awake() {
    Common::KeepFirstInstance(Instance, *this);
}

void LastLevelTracker::Reflect(TypeBuilder<LastLevelTracker>& t) {
    t.field("LastLevelPlayed", &LastLevelTracker::LastLevelPlayed);
}

REGISTER_COMPONENT(LastLevelTracker);
