/*
 * Plays the game unattended through one idle timer, waited_, which Update holds against a
 * different delay depending on where the game stands: the menu, a stage waiting for its hint, or a
 * level already won. Touches are looked at before the timer, so a press always wins over an
 * automatic step due in the same frame. Hints are played by pressing the replayer's own button,
 * and the flags inLevel_ and leaving_ tell a level still loading from one that was left.
 */
#include "guidance/AutoPlayer.h"

#include "game_flow/QMSceneManager.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/stages/LevelManager.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

using namespace platform;

void AutoPlayer::Reflect(TypeBuilder<AutoPlayer>& t) {
    t.field("pressDelay", &AutoPlayer::pressDelay)
        .field("stageWithoutHintDelay", &AutoPlayer::stageWithoutHintDelay)
        .field("menuDelay", &AutoPlayer::menuDelay)
        .field("menuIdleSeconds", &AutoPlayer::menuIdleSeconds)
        .field("playFirstScene", &AutoPlayer::playFirstScene);
}

REGISTER_COMPONENT(AutoPlayer);

void AutoPlayer::hand_over() {
    log_info("AutoPlayer", "a touch: the child plays on from here");
    InputRecordReplayer::StopRunningReplay();
    playing_ = false;
    waited_ = 0;
    // Without a menu wait nothing is left to do, so the whole object goes; otherwise it stays and
    // wait_on_menu takes over the timer.
    if (menuIdleSeconds <= 0) {
        world().destroy(object());
    }
}

void AutoPlayer::wait_on_menu() {
    if (menuIdleSeconds <= 0 || LevelManager::instance) {
        return;
    }
    if (waited_ >= menuIdleSeconds) {
        log_info("AutoPlayer", "nobody plays: the first level plays itself");
        waited_ = 0;
        playing_ = true;
        // Must be cleared before the load: if it stayed set, frames without a LevelManager would
        // read as the return to the menu.
        inLevel_ = false;
        leaving_ = false;
        done_ = false;
        QMSceneManager::LoadScene(QMSceneManager::scene::GameOriginal);
    }
}

void AutoPlayer::Update() {
    if (done_) {
        return;
    }
    const Input& input = world().system<Input>();
    const bool touched = input.pointer_pressed() ||
                         std::any_of(input.touches().begin(), input.touches().end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
    if (touched) {
        if (playing_) {
            hand_over();
        }
        waited_ = 0;
        return;
    }
    // Unscaled, because a replay may change the time scale and the delays are real seconds.
    waited_ += world().time().unscaled_delta();
    if (!playing_) {
        wait_on_menu();
        return;
    }
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        if (inLevel_) {
            done_ = true;
            playing_ = false;
            waited_ = 0;
            log_info("AutoPlayer", "back at the menu");
        }
        return;
    }
    inLevel_ = true;
    if (level->IsPlayedThrough()) {
        // The timer stays above menuDelay until the menu opens, so leaving_ keeps the load from
        // being requested again every frame.
        if (!leaving_ && waited_ >= menuDelay) {
            leaving_ = true;
            QMSceneManager::LoadScene(QMSceneManager::scene::MainMenu);
        }
        return;
    }
    InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
    if (replayer && replayer->IsPlaying()) {
        // Held at zero during a replay, so the next delay counts from its end.
        waited_ = 0;
        return;
    }
    const bool offered = replayer && replayer->unlocked && replayer->skipButton &&
                         replayer->skipButton->object().active_in_hierarchy();
    // A set previousDraggable delays the press without resetting the timer, and an offered hint
    // also keeps the stage from being finished below.
    if (offered && !Draggable::previousDraggable && waited_ >= pressDelay) {
        waited_ = 0;
        replayer->skipButton->Press();
    } else if (!offered && waited_ >= stageWithoutHintDelay) {
        // Nothing to show for this stage (or its hint cannot be played): it is done for the viewer.
        waited_ = 0;
        log_info("AutoPlayer", "stage " + std::to_string(level->stageIndex) +
                                   " has no hint to show: finished for the viewer");
        level->CompleteCurrentStage();
    }
}
