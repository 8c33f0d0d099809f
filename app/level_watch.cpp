/*
 * Turns polling into events: the scene number, level pointer and stage index are compared with
 * those remembered from the last call, and a line is printed only on a change. A stage change also
 * sets the time at which the goals may be completed, which later calls check.
 */
#include "level_watch.h"

#include "level_play/stages/LevelManager.h"

#include <cstdio>

void LevelWatch::after_frame(platform::World& world) {
    if (world.scene_index() != seen_scene_) {
        seen_scene_ = world.scene_index();
        std::printf("scene %s opened\n", world.scene_name().c_str());
        std::fflush(stdout);
    }
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        return;
    }
    if (level != seen_level_) {
        seen_level_ = level;
        // With -1 even stage 0 counts as a change, and no stage is reported as won.
        seen_stage_ = -1;
        finished_ = false;
    }
    const int count = static_cast<int>(level->levelStages.size());
    if (level->stageIndex != seen_stage_) {
        if (seen_stage_ >= 0 && seen_stage_ < count) {
            std::printf("stage %d \"%s\" won at %.1f s\n", seen_stage_,
                        level->GetStageName(seen_stage_).c_str(), world.time().unscaled_time());
        }
        seen_stage_ = level->stageIndex;
        if (seen_stage_ < count) {
            std::printf("stage %d \"%s\" started at %.1f s\n", seen_stage_,
                        level->GetStageName(seen_stage_).c_str(), world.time().unscaled_time());
        }
        if (!level->IsPlayedThrough()) {
            // With a start delay of 1, a spawn delay of 0.5 and four objects, this gives 1 + 2 +
            // 0.5 = 3.5 seconds from now.
            const auto& stage = level->levelStages[seen_stage_];
            // Goals are completed once the stage's objects have all come in.
            complete_at_ = world.time().time() + stage.stageStartDelay +
                           stage.spawnDelay * static_cast<double>(stage.spawnObjects.size()) + 0.5;
        } else {
            std::printf("level finished\n");
            finished_ = true;
            complete_at_.reset();
        }
        std::fflush(stdout);
    }
    if (complete_goals_ && complete_at_ && world.time().time() >= *complete_at_) {
        // Cleared first, so each stage start leads to one completion at most.
        complete_at_.reset();
        level->CompleteCurrentStage();
    }
}
