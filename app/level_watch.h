// Follows the game for the program: prints each scene as it opens and the stages as they start
// and are won,
// and, when asked, completes each stage's goals once its objects are in.
#pragma once

#include "platform/engine/world.h"

#include <optional>

class LevelWatch {
public:
    explicit LevelWatch(bool complete_goals) : complete_goals_(complete_goals) {}
    // Looks at the level after a frame.
    void after_frame(platform::World& world);
    // True once a level was seen and every stage of it won.
    bool level_finished() const { return finished_; }

private:
    bool complete_goals_;
    int seen_scene_ = -1;
    int seen_stage_ = -1;
    const void* seen_level_ = nullptr;
    std::optional<double> complete_at_;
    bool finished_ = false;
};
