// A tester's stage picker: steps through a list of stage numbers, stores the choice and
// reloads the scene, which then starts at that stage. Without a list of its own it offers every
// stage of the open level. It sits on the debug panel.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <vector>

class LevelManager;

class DebugScreen : public platform::Behaviour {
public:
    std::vector<int> stages;
    int stageIndex = 0;
    // Shows the chosen stage; optional.
    platform::Handle<platform::Text> label;

    void Next();
    void Previous();
    void UpdateStage();

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<DebugScreen>& t);

private:
    // Every stage of the open level, when the scene data lists none.
    void offer_level_stages();
    void show_choice();
    bool listsOwnStages_ = false;
    // The level whose stages are offered.
    platform::Handle<LevelManager> level_;
};
