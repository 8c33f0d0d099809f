/*
 * Keeps an index into a list of stage numbers and shows the entry it points at. Next and Previous
 * move the index round the list and end in UpdateStage, which stores the choice and then reloads
 * the current scene. Start reads the stored index back, and Update rebuilds a borrowed list when a
 * different level opens.
 */
#include "guidance/DebugScreen.h"

#include "level_play/stages/LevelManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"

#include <numeric>

using namespace platform;

void DebugScreen::Reflect(TypeBuilder<DebugScreen>& t) {
    t.field("stages", &DebugScreen::stages)
        .field("label", &DebugScreen::label)
        .method("Next", &DebugScreen::Next)
        .method("Previous", &DebugScreen::Previous)
        .method("UpdateStage", &DebugScreen::UpdateStage);
}

REGISTER_COMPONENT(DebugScreen);

void DebugScreen::Start() {
    // Read before the list is filled below, or borrowed stages would pass for a list of its own
    // and never be renewed.
    listsOwnStages_ = !stages.empty();
    offer_level_stages();
    stageIndex = prefs::preferences().get_int("DebugStageIndex", 0);
    // A stored index from a longer list (or a hand-edited file) falls back to the first entry.
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) {
        stageIndex = 0;
    }
    show_choice();
}

void DebugScreen::Update() {
    // The picker outlives scenes: a newly opened level brings its own stages.
    if (!listsOwnStages_ && LevelManager::instance.get() != level_.get()) {
        offer_level_stages();
        // Going from a level with 8 stages to one with 5, index 6 falls back to 0 while index 3 is
        // kept.
        if (stageIndex >= static_cast<int>(stages.size())) {
            stageIndex = 0;
        }
        show_choice();
    }
}

void DebugScreen::offer_level_stages() {
    LevelManager* level = LevelManager::instance.get();
    level_ = level;
    if (listsOwnStages_) {
        return;
    }
    stages.assign(level ? level->levelStages.size() : 0, 0);
    // Four level stages give 0, 1, 2, 3, so index and stage number agree here; without a level the
    // list is empty.
    std::iota(stages.begin(), stages.end(), 0);
}

void DebugScreen::show_choice() {
    Text* shown = label.get();
    if (!shown) {
        return;
    }
    // An empty list puts even index 0 out of range.
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) {
        shown->text = "no level open";
        return;
    }
    const LevelManager* level = LevelManager::instance.get();
    const int stage = stages[stageIndex];
    shown->text = "Stage " + std::to_string(stage) +
                  (level ? " \"" + level->GetStageName(stage) + "\"" : std::string());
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
    // With three entries, going back from 0 gives 2.
    stageIndex = stageIndex <= 0 ? static_cast<int>(stages.size()) - 1 : stageIndex - 1;
    UpdateStage();
}

void DebugScreen::UpdateStage() {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(stages.size())) {
        return;
    }
    auto& prefs = prefs::preferences();
    // The index and the number differ for a list of its own: with 2, 5, 7 and index 1, this stores
    // 1 for Start to restore and 5 as the stage. Both are written before the reload is requested.
    prefs.set_int("DebugStageIndex", stageIndex);
    prefs.set_int("DebugStage", stages[stageIndex]);
    show_choice();
    log_info("DebugScreen", "stage " + std::to_string(stages[stageIndex]) + " chosen; reloading");
    world().load_scene_async(world().scene_index());
}
