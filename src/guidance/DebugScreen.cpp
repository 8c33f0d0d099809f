#include "guidance/DebugScreen.h"

#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

using namespace platform;

void DebugScreen::Reflect(TypeBuilder<DebugScreen>& t) {
    t.field("stages", &DebugScreen::stages)
        .method("Next", &DebugScreen::Next)
        .method("Previous", &DebugScreen::Previous)
        .method("UpdateStage", &DebugScreen::UpdateStage);
}

REGISTER_COMPONENT(DebugScreen);

void DebugScreen::Start() {
    stageIndex = prefs::preferences().get_int("DebugStageIndex", 0);
    // A stored index from a longer list (or a hand-edited file) falls back to the first entry.
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) {
        stageIndex = 0;
    }
}

void DebugScreen::Next() {
    if (stages.empty()) {
        return;
    }
    stageIndex = stageIndex + 1 >= static_cast<int>(stages.size()) ? 0 : stageIndex + 1;
    UpdateStage();
}

void DebugScreen::Previous() {
    if (stages.empty()) {
        return;
    }
    stageIndex = stageIndex <= 0 ? static_cast<int>(stages.size()) - 1 : stageIndex - 1;
    UpdateStage();
}

void DebugScreen::UpdateStage() {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) {
        return;
    }
    auto& prefs = prefs::preferences();
    prefs.set_int("DebugStageIndex", stageIndex);
    prefs.set_int("DebugStage", stages[stageIndex]);
    world().load_scene_async(world().scene_index());
}
