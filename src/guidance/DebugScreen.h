// A tester's stage picker: steps through a list of stage numbers, stores the choice and
// reloads the scene.
#pragma once

#include "platform/engine/reflection.h"

#include <vector>

class DebugScreen : public platform::Behaviour {
public:
    std::vector<int> stages;
    int stageIndex = 0;

    void Next();
    void Previous();
    void UpdateStage();

    void Start() override;
    static void Reflect(platform::TypeBuilder<DebugScreen>& t);
};
