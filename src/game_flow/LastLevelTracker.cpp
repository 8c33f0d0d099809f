#include "game_flow/LastLevelTracker.h"

#include "platform/engine/world.h"

using namespace platform;

void LastLevelTracker::Awake() {
    if (Instance && Instance.get() != this) {
        world().destroy(object());
        return;
    }
    Instance = this;
    world().keep_across_loads(object());
}

void LastLevelTracker::Reflect(TypeBuilder<LastLevelTracker>& t) {
    t.field("LastLevelPlayed", &LastLevelTracker::LastLevelPlayed);
}

REGISTER_COMPONENT(LastLevelTracker);
