// The level's stage machine: stages with a camera point, objects to hide and to bring in one
// by one, and goals that the cooking mechanics complete through their action lists.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>
#include <vector>

class LevelManager : public platform::Behaviour {
public:
    // One stage of the level, edited in the scene.
    struct LevelStage {
        // Name given to the analytics events.
        std::string stageName = "Add ingredients to bowl";
        platform::Handle<platform::Transform> cameraPoint;
        // Played when the stage is activated (an audio clip path).
        std::string levelSound;
        std::vector<platform::Handle<platform::Object>> hideObjects;
        float stageStartDelay = 1;
        std::vector<platform::Handle<platform::Object>> spawnObjects;
        float spawnDelay = 0.2f;
        // One flag per goal; its length is the stage's goal count.
        std::vector<bool> goals{false};
        float winDelay = 0.2f;

        static void Reflect(platform::Fields<LevelStage>& f);
    };

    inline static platform::Handle<LevelManager> instance;
    platform::Handle<platform::Transform> cameraIntroPoint;
    std::vector<platform::Handle<platform::Object>> hideOnAwake;
    std::vector<LevelStage> levelStages;
    // The current stage; equals the stage count once the level is won.
    int stageIndex = 0;

    // Marks goal `goalIndex` of the current stage done and checks the stage.
    void CompleteGoal(int goalIndex);
    // CompleteGoal(goalIndex) only while `phaseIndex` is the current stage.
    void CompleteGoalWithCheck(int phaseIndex, int goalIndex);
    // Marks every goal of the current stage done: the stage is won as if played.
    void CompleteCurrentStage();
    // Re-checks the current stage; with every goal met it schedules "WinStage".
    void CheckStageGoals();
    // Sets the stage index and nothing else.
    void SetStage(int setStageIndex) { stageIndex = setStageIndex; }
    std::string GetStageName(int stage) const;
    // True once the level has been played through: past its last stage, or in a last stage
    // that has no goals (the photo and the end screen).
    bool IsPlayedThrough() const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    static void Reflect(platform::TypeBuilder<LevelManager>& t);

private:
    platform::Routine ActivateStage();
    // With a stage chosen in the debug stage picker, starts there instead of at the first.
    void StartAtDebugStage();
    void WinStage();
    void NextStage();
    void StartNextOnboarding();
    bool has_current_stage() const;
};
