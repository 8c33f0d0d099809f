/*
 * Runs a level as a list of stages, with `stageIndex` as the shared position that hints, replays,
 * analytics and onboarding are kept in step with. Start launches ActivateStage, which moves the
 * camera and swaps the stage's objects. Goals then come in through CompleteGoal, and
 * CheckStageGoals schedules WinStage once all are done. WinStage advances through NextStage and
 * launches ActivateStage again, until the index passes the last stage.
 */
#include "level_play/stages/LevelManager.h"

#include "common/media/MediaCalls.h"
#include "game_flow/CameraController.h"
#include "game_flow/CharacterAnimator.h"
#include "game_flow/EventsManager.h"
#include "gate/MBRateUsHelper.h"
#include "guidance/HintManager.h"
#include "guidance/InputRecordReplayer.h"
#include "guidance/OnBoarding.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/transform_tweens.h"

#include <algorithm>

using namespace platform;

namespace {

// Hands a milestone to the events manager when there is one; whatever goes wrong in there
// stays there, and play goes on.
template <class Hook> void log_event(Hook hook) {
    if (Quillmoor::EventsManager* events = Quillmoor::EventsManager::_instance.get()) {
        try {
            hook(*events);
        } catch (const std::exception& e) {
            log_error("game", std::string("an analytics event failed: ") + e.what());
        }
    }
}

} // namespace

void LevelManager::LevelStage::Reflect(Fields<LevelStage>& f) {
    f.field("stageName", &LevelStage::stageName)
        .field("cameraPoint", &LevelStage::cameraPoint)
        .field("levelSound", &LevelStage::levelSound)
        .field("hideObjects", &LevelStage::hideObjects)
        .field("stageStartDelay", &LevelStage::stageStartDelay)
        .field("spawnObjects", &LevelStage::spawnObjects)
        .field("spawnDelay", &LevelStage::spawnDelay)
        .field("goals", &LevelStage::goals)
        .field("winDelay", &LevelStage::winDelay);
}

void LevelManager::Awake() {
    // The manager that wakes last becomes the instance; an earlier one is not checked for.
    instance = this;
}

void LevelManager::OnEnable() {
    for (auto& handle : hideOnAwake) {
        if (Object* o = handle.get()) {
            o->set_active(false);
        }
    }
    HintManager::CurrentPhase = stageIndex;
}

void LevelManager::Start() {
    CameraController* camera = CameraController::instance.get();
    if (camera && cameraIntroPoint) {
        camera->transform().set_position(cameraIntroPoint->position());
    }
    // This comes after the intro placement, which would otherwise undo the camera position it
    // sets, and before the events and ActivateStage, which read `stageIndex`.
    StartAtDebugStage();
    log_event([this](Quillmoor::EventsManager& events) {
        events.LogLevelStartEvent(world().scene_index());
        if (has_current_stage()) {
            events.LogPhaseStartedEvent(" ", levelStages[stageIndex].stageName);
        }
    });
    start_routine(ActivateStage());
}

void LevelManager::StartAtDebugStage() {
    const int stage = prefs::preferences().get_int("DebugStage", 0);
    // Zero, the default, means a normal start. With five stages, 1 to 4 are accepted and anything
    // else is ignored.
    if (stage <= 0 || stage >= static_cast<int>(levelStages.size())) {
        return;
    }
    // The stages before it leave the scene as playing them would: each one's objects hidden and
    // brought in, in order, and the camera where the previous stage left it.
    for (int i = 0; i < stage; ++i) {
        for (auto& handle : levelStages[i].hideObjects) {
            if (Object* o = handle.get()) {
                o->set_active(false);
            }
        }
        for (auto& handle : levelStages[i].spawnObjects) {
            if (Object* o = handle.get()) {
                o->set_active(true);
            }
        }
    }
    CameraController* camera = CameraController::instance.get();
    // `stage` is at least 1 here, so there is always a previous stage to read.
    if (Transform* point = levelStages[stage - 1].cameraPoint.get(); camera && point) {
        camera->transform().set_position(point->position());
        camera->transform().set_euler_angles(point->euler_angles());
    }
    stageIndex = stage;
    HintManager::CurrentPhase = stageIndex;
    log_info("LevelManager", "starting at stage " + std::to_string(stage) + " \"" +
                                 levelStages[stage].stageName + "\" (DebugStage)");
}

// With three stages this holds at index 3, and at index 2 only if the last stage has no goals. An
// empty stage list counts as played through.
bool LevelManager::IsPlayedThrough() const {
    const int count = static_cast<int>(levelStages.size());
    return stageIndex >= count || (stageIndex == count - 1 &&
                                   levelStages[static_cast<std::size_t>(stageIndex)].goals.empty());
}

bool LevelManager::has_current_stage() const {
    return stageIndex >= 0 && stageIndex < static_cast<int>(levelStages.size());
}

Routine LevelManager::ActivateStage() {
    if (!has_current_stage()) {
        co_return;
    }
    // `stageIndex` may move on during the waits below; the copy keeps this routine on the objects
    // and delays of the stage it began with.
    const int index = stageIndex;
    LevelStage& stage = levelStages[index];
    PlaySound(stage.levelSound);
    if (CameraController* camera = CameraController::instance.get(); camera && stage.cameraPoint) {
        Transform* from =
            index == 0 ? cameraIntroPoint.get() : levelStages[index - 1].cameraPoint.get();
        // The move starts from the previous stage's point, not from wherever the camera is now;
        // without such a point the camera's current position serves.
        const Vector3 start = from ? from->position() : camera->transform().position();
        camera->MoveFromTo(start, stage.cameraPoint->position(), 1, tween::Ease::InOutQuad);
        // The first stage moves the camera without turning it.
        if (index > 0) {
            tween::rotate(camera->transform(), stage.cameraPoint->euler_angles(), 1,
                          {.ease = tween::Ease::InOutQuad});
        }
    }
    for (auto& handle : stage.hideObjects) {
        if (Object* o = handle.get()) {
            o->set_active(false);
        }
    }
    co_await wait_seconds(stage.stageStartDelay);
    // The list is read through the index: a stage's objects may be destroyed while it spawns.
    for (std::size_t i = 0; i < levelStages[index].spawnObjects.size(); ++i) {
        if (Object* o = levelStages[index].spawnObjects[i].get()) {
            o->set_active(true);
        }
        // The replayer is unlocked along with the last object, before the final wait. A stage that
        // spawns nothing does not get here.
        if (i + 1 == levelStages[index].spawnObjects.size()) {
            if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get()) {
                replayer->SetCurrentPhaseIndex(stageIndex);
                replayer->Unlock(true);
            }
        }
        co_await wait_seconds(levelStages[index].spawnDelay);
    }
}

// Goals may be completed in any order, and an index outside the stage's list is ignored.
// Completing a goal twice logs it again and repeats the check.
void LevelManager::CompleteGoal(int goalIndex) {
    if (!has_current_stage()) {
        return;
    }
    auto& goals = levelStages[stageIndex].goals;
    if (goalIndex < 0 || goalIndex >= static_cast<int>(goals.size())) {
        return;
    }
    log_event([&](Quillmoor::EventsManager& events) {
        events.LogGoalFinishEvent(" ", levelStages[stageIndex].stageName, goalIndex);
    });
    goals[goalIndex] = true;
    CheckStageGoals();
}

void LevelManager::CompleteCurrentStage() {
    if (!has_current_stage()) {
        return;
    }
    const int goals = static_cast<int>(levelStages[stageIndex].goals.size());
    for (int i = 0; i < goals; ++i) {
        CompleteGoal(i);
    }
}

void LevelManager::CompleteGoalWithCheck(int phaseIndex, int goalIndex) {
    // The caller names the stage it belongs to, so a late call from a stage already left cannot
    // tick a goal of the current one.
    if (phaseIndex == stageIndex) {
        CompleteGoal(goalIndex);
    }
}

void LevelManager::CheckStageGoals() {
    if (!has_current_stage()) {
        return;
    }
    const LevelStage& stage = levelStages[stageIndex];
    const int done = static_cast<int>(std::count(stage.goals.begin(), stage.goals.end(), true));
    // One goal is left. With three goals, the second one done calls Prepeare and the third leads
    // to the win.
    if (static_cast<int>(stage.goals.size()) == done + 1) {
        if (MBRateUsHelper* rate = MBRateUsHelper::Instance.get()) {
            rate->Prepeare();
        }
    }
    if (done >= static_cast<int>(stage.goals.size())) {
        if (CharacterAnimator* character = CharacterAnimator::instance.get()) {
            character->PlayHappyAnimation();
        }
        // A check repeated during `winDelay` restarts the wait, so two pending calls cannot win
        // two stages in a row.
        cancel_invoke("WinStage");
        invoke("WinStage", stage.winDelay);
    }
}

void LevelManager::WinStage() {
    // The stage that was won is the one the finish names, before the next one starts.
    if (has_current_stage()) {
        log_event([this](Quillmoor::EventsManager& events) {
            events.LogPhaseFinishEvent(" ", levelStages[stageIndex].stageName);
        });
    }
    // From here on `stageIndex` names the new stage, which the rating check and ActivateStage
    // below rely on.
    NextStage();
    log_info("game", "CHECK SESSION");
    auto& prefs = prefs::preferences();
    if (prefs.get_int("FIRST_SESSION_V2", 0) == 1) {
        log_info("game", "FIRST SESSION CONFIRMED");
        // The index has already advanced, so this is the moment stage index 10 is reached. Writing
        // 2 afterwards closes the outer check, whether or not a helper was there to ask.
        if (stageIndex == 10) {
            log_info("game", "SHOW RATE");
            if (MBRateUsHelper* rate = MBRateUsHelper::Instance.get()) {
                rate->TryReview();
            }
            prefs.set_int("FIRST_SESSION_V2", 2);
        }
    }
    start_routine(ActivateStage());
}

void LevelManager::NextStage() {
    if (!has_current_stage()) {
        return;
    }
    if (VibrationManager* vibration = VibrationManager::instance.get()) {
        // Continuous vibration from the stage just won must not run on into the next.
        vibration->isContinuousHapticOn = false;
    }
    // After the last stage the index equals the stage count; has_current_stage() is then false and
    // ActivateStage ends at once.
    ++stageIndex;
    if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get()) {
        // A replay still running when its stage is won ends here.
        InputRecordReplayer::StopRunningReplay();
        // ActivateStage unlocks it again once the new stage's last object is in.
        replayer->Unlock(false);
    }
    HintManager::CurrentPhase = stageIndex;
    log_event([this](Quillmoor::EventsManager& events) {
        if (has_current_stage()) {
            events.LogPhaseStartedEvent(" ", levelStages[stageIndex].stageName);
        }
        // The photo stage has nothing to win: reaching it finishes the level.
        if (IsPlayedThrough()) {
            events.LogLevelFinishEvent(" ");
        }
    });
    // Onboarding waits 4 s at stage 2, 3 s at stage 3 and 2 s at stages 4 to 8. At any other stage
    // it is called at once.
    float delay = 0;
    if (stageIndex == 2) {
        delay = 4;
    } else if (stageIndex == 3) {
        delay = 3;
    } else if (stageIndex >= 4 && stageIndex <= 8) {
        delay = 2;
    }
    if (delay > 0) {
        invoke("StartNextOnboarding", delay);
    } else {
        StartNextOnboarding();
    }
}

void LevelManager::StartNextOnboarding() {
    // The index is read when the call runs, not when it was scheduled. Stage 8 is the last to show
    // onboarding; from 9 on the finished flag is stored instead.
    if (stageIndex > 8) {
        prefs::preferences().set_int("ONBOARDINGFINISHED", 1);
    } else if (OnBoarding* onboarding = OnBoarding::Instance.get()) {
        onboarding->ShowCurrentOnboarding();
    }
}

std::string LevelManager::GetStageName(int stage) const {
    if (stage < 0 || stage >= static_cast<int>(levelStages.size())) {
        // An index outside the list gives an empty name.
        return {};
    }
    return levelStages[stage].stageName;
}

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
    // The names that invoke and cancel_invoke are given, "WinStage" and "StartNextOnboarding",
    // match entries registered here, so rename them together.
    t.field("cameraIntroPoint", &LevelManager::cameraIntroPoint)
        .field("hideOnAwake", &LevelManager::hideOnAwake)
        .field("levelStages", &LevelManager::levelStages)
        .field("stageIndex", &LevelManager::stageIndex)
        .method("CompleteGoal", &LevelManager::CompleteGoal)
        .method("CompleteGoalWithCheck", &LevelManager::CompleteGoalWithCheck)
        .method("CheckStageGoals", &LevelManager::CheckStageGoals)
        .method("SetStage", &LevelManager::SetStage)
        .method("WinStage", &LevelManager::WinStage)
        .method("StartNextOnboarding", &LevelManager::StartNextOnboarding);
}

REGISTER_COMPONENT(LevelManager);
