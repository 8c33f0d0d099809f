/*
 * Fills a meter while a chosen collider touches this object, and runs the completing actions once
 * when the meter is done. Contact, rubbing and presses only set isProgressing; Update reads it and
 * lets fill add progress by steps, by distance moved or by time, in that order of preference.
 * Update then shows the amount on the animators and the shared bar, and looks for a release of the
 * button. A full meter completes on release, or at once with autoComplete; a nearly full one can
 * complete a second after the release. Filling past the maximum is allowed and drives the
 * over-full effects.
 */
#include "level_play/eating_progress/TriggerProgress.h"

#include "common/media/MediaCalls.h"
#include "guidance/InputRecordReplayer.h"
#include "level_play/dragging/Draggable.h"
#include "level_play/eating_progress/ProgressBar.h"
#include "platform/audio/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <cmath>

using namespace platform;

void TriggerProgress::Reflect(TypeBuilder<TriggerProgress>& t) {
    t.field("targetTrigger", &TriggerProgress::targetTrigger)
        .field("progressAnimator", &TriggerProgress::progressAnimator)
        .field("progressAnimators", &TriggerProgress::progressAnimators)
        .field("progressMax", &TriggerProgress::progressMax)
        .field("progressMaxAnimator", &TriggerProgress::progressMaxAnimator)
        .field("isFinished", &TriggerProgress::isFinished)
        .field("itMakesTheSkipperStop", &TriggerProgress::itMakesTheSkipperStop)
        .field("progressOverkill", &TriggerProgress::progressOverkill)
        .field("overkillEffect", &TriggerProgress::overkillEffect)
        .field("percentToFinish", &TriggerProgress::percentToFinish)
        .field("isProgressing", &TriggerProgress::isProgressing)
        .field("progress", &TriggerProgress::progress)
        .field("previousProgress", &TriggerProgress::previousProgress)
        .field("stepProgress", &TriggerProgress::stepProgress)
        .field("stepThreshold", &TriggerProgress::stepThreshold)
        .field("pressCountsAsStep", &TriggerProgress::pressCountsAsStep)
        .field("rubStepDistance", &TriggerProgress::rubStepDistance)
        .field("progressIcon", &TriggerProgress::progressIcon)
        .field("moveToProgress", &TriggerProgress::moveToProgress)
        .field("previousPosition", &TriggerProgress::previousPosition)
        .field("thisTransform", &TriggerProgress::thisTransform)
        .field("isContinuousVibration", &TriggerProgress::isContinuousVibration)
        .field("vibrationContinuousDelay", &TriggerProgress::vibrationContinuousDelay)
        .field("autoComplete", &TriggerProgress::autoComplete)
        .field("stepActions", &TriggerProgress::stepActions)
        .field("completeActions", &TriggerProgress::completeActions)
        .field("startProgressSound", &TriggerProgress::startProgressSound)
        .field("playProgressLoopSoundsEvenIfNotProgressing",
               &TriggerProgress::playProgressLoopSoundsEvenIfNotProgressing)
        .field("progressLoopSound", &TriggerProgress::progressLoopSound)
        .field("stopProgressSound", &TriggerProgress::stopProgressSound)
        .field("overkillSound", &TriggerProgress::overkillSound)
        .field("overkillSoundDelay", &TriggerProgress::overkillSoundDelay)
        .field("splashSounds", &TriggerProgress::splashSounds)
        .field("splashSoundDelay", &TriggerProgress::splashSoundDelay)
        .method("CompleteProgress", &TriggerProgress::CompleteProgress)
        .method("StopProgress", &TriggerProgress::StopProgress);
}
REGISTER_COMPONENT(TriggerProgress);

void TriggerProgress::Awake() {
    if (!thisTransform) {
        thisTransform = &transform();
    }
    previousPosition = position();
}

void TriggerProgress::Start() {
    // Written as a negation so that NaN is caught as well as zero and negative values.
    if (!(progressMax > 0)) {
        log_error("TriggerProgress",
                  object().name + ": progressMax must be above 0; the meter counts as full");
    }
}

void TriggerProgress::report_missing_target() {
    // Update gets here on every frame without a target, so the flag keeps the log to one line per
    // component.
    if (reportedMissingTarget_) {
        return;
    }
    reportedMissingTarget_ = true;
    log_error("TriggerProgress", object().name + ": the targetTrigger collider is missing; "
                                                 "the meter does not fill");
}

Vector2 TriggerProgress::position() const {
    const Transform* t = thisTransform ? thisTransform.get() : &transform();
    const Vector3 p = t->position();
    return {p.x, p.y};
}

// An object with no Draggable on itself or above it counts whenever it moves; one that belongs to
// a Draggable counts only while that item is held, so its flight home adds nothing.
bool TriggerProgress::MotionCounts() const {
    const Transform* t = thisTransform ? thisTransform.get() : &transform();
    const Draggable* item = t->object().get_component_in_parent<Draggable>();
    return !item || item->isDragging;
}

// Rubbing is measured on this relative offset, so either object may do the moving, and two that
// move together add no travel.
Vector2 TriggerProgress::offset_to(const Collider& other) const {
    const Vector3 at = other.transform().position();
    return Vector2(at.x, at.y) - position();
}

float TriggerProgress::fraction() const {
    // Not clamped: a progress of 6 with a maximum of 5 gives 1.2, and progressAnimators receive
    // that value.
    return progressMax > 0 ? progress / progressMax : 1.0f;
}

void TriggerProgress::OnTriggerEnter(Collider& other) {
    if (&other != targetTrigger.get() || !other.enabled()) {
        return;
    }
    isProgressing = true;
    // Rubbing is measured afresh from the point of entry, so travel left over from an earlier
    // contact does not bring the next step closer.
    rubFrom_ = offset_to(other);
    rubTravel_ = 0;
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->PlayProg(startProgressSound);
    }
    if (!isContinuousVibration) {
        Haptic(progress != progressMax ? &VibrationManager::LightImpactHaptic
                                       : &VibrationManager::MediumImpactHaptic);
    }
}

void TriggerProgress::PlayLoopSound(bool condition) {
    AudioManager* audio = AudioManager::instance.get();
    // Callers ask on every frame; the check lets a running sound play out, including the start
    // sound, before another loop clip is picked.
    if (condition && audio && !audio->IsPlayingProg()) {
        audio->PlayProgRandom(progressLoopSound);
    }
}

void TriggerProgress::OnTriggerExit(Collider& other) {
    if (&other == targetTrigger.get()) {
        StopProgress();
    }
}

void TriggerProgress::OnTriggerStay(Collider& other) {
    if (!(stepProgress > 0 && rubStepDistance > 0) || &other != targetTrigger.get() ||
        !other.enabled()) {
        return;
    }
    const Vector2 now = offset_to(other);
    rubTravel_ += glm::distance(now, rubFrom_);
    rubFrom_ = now;
    if (rubTravel_ >= rubStepDistance) {
        // The surplus is carried over: with a rubStepDistance of 1, a travel of 1.3 gives a step
        // and leaves 0.3. Several steps earned before the next Update count as one, because
        // isProgressing is only a flag.
        rubTravel_ -= rubStepDistance;
        isProgressing = true;
    }
}

void TriggerProgress::OnMouseDown() {
    if (pressCountsAsStep && stepProgress > 0 && !isFinished) {
        isProgressing = true;
    }
}

void TriggerProgress::StopProgress() {
    if (isFinished) {
        return;
    }
    isProgressing = false;
    // The stop sound is played only if something was sounding, so ending a silent meter stays
    // silent.
    if (AudioManager* audio = AudioManager::instance.get(); audio && audio->IsPlayingProg()) {
        audio->Stop();
        audio->PlayProg(stopProgressSound);
    }
    if (VibrationManager* vibration = VibrationManager::instance.get();
        vibration && isContinuousVibration) {
        vibration->StopContinuousHaptic();
    }
}

void TriggerProgress::Update() {
    // A replay that ended in this stage leaves a full meter finished, with no release to wait for.
    if (const InputRecordReplayer* replayer = InputRecordReplayer::instance.get();
        replayer && replayer->IsFinished() && !isFinished && progress >= progressMax) {
        CompleteProgress();
    }
    // Tested after the replay check, which may just have finished the meter.
    if (isFinished) {
        return;
    }
    if (!targetTrigger) {
        report_missing_target();
        // This clears isProgressing, so nothing is filled below, while the display and the release
        // checks still run.
        StopProgress();
    }
    const float dt = world().time().delta();
    PlayLoopSound(playProgressLoopSoundsEvenIfNotProgressing);
    if (isProgressing) {
        // The movement mode is left out here because fill starts its loop itself, only when the
        // meter is really growing.
        PlayLoopSound(!playProgressLoopSoundsEvenIfNotProgressing &&
                      moveToProgress == Vector2(0, 0));
        fill(dt);
    }
    if (moveToProgress != Vector2(0, 0) && !MotionCounts()) {
        // Followed every frame while not held, so a later pick-up counts from where it began.
        previousPosition = position();
    }
    // Once full, the bar belongs to Overkill; setting the fill here as well could freeze its
    // animator and stop the flash.
    if (progress < progressMax) {
        ProgressBar* bar = ProgressBar::instance.get();
        // An absolute amount, so a meter that barely moved does not flash the bar.
        if (bar && !progressIcon.empty() && progress > 0.2f) {
            bar->Show(progressIcon);
            bar->SetProgress(fraction());
        }
        if (Animator* display = progressAnimator.get()) {
            HoldProgress(*display, fraction());
        }
    }
    for (const auto& handle : progressAnimators) {
        if (Animator* display = handle.get()) {
            HoldProgress(*display, fraction());
        }
    }
    Input& input = world().system<Input>();
    const bool released = input.get_button_up("Fire1");
    if ((released || autoComplete) && progress >= progressMax) {
        CompleteProgress();
    }
    // Reached with the meter still short of full: AutoFinish gets a chance to accept it. Several
    // releases may each start a routine, but CompleteProgress acts once.
    if (released && !isFinished) {
        start_routine(AutoFinish());
    }
}

void TriggerProgress::fill(float dt) {
    if (stepProgress > 0) {
        // Each contact counts once.
        isProgressing = false;
        progress += stepProgress;
        stepActions.Invoke();
        // Closes a small remaining gap. With steps of 0.3, a maximum of 1 and a threshold of 0.15,
        // the third step gives 0.9 + 0.15 and the meter jumps to 1. Overshoot is cut back to the
        // maximum in the same way.
        if (progressMax <= progress + stepThreshold) {
            progress = progressMax;
        }
        Haptic(&VibrationManager::LightImpactHaptic);
    } else if (moveToProgress != Vector2(0, 0)) {
        // Compared before this frame's movement is added, so it tells whether the previous filling
        // frame made progress; holding still starts no new loop sound.
        PlayLoopSound(!playProgressLoopSoundsEvenIfNotProgressing && progress > previousProgress);
        previousProgress = progress;
        if (MotionCounts()) {
            const Vector2 now = position();
            // Absolute distances, so rubbing back and forth fills in both directions. With
            // moveToProgress at (2, 0), moving 0.1 left adds 0.2 and moving up adds nothing.
            progress += moveToProgress.x * std::abs(now.x - previousPosition.x) +
                        moveToProgress.y * std::abs(now.y - previousPosition.y);
        }
    } else {
        // In this mode progress is seconds of contact: a maximum of 3 takes three seconds to fill.
        progress += dt;
        VibrationManager* vibration = VibrationManager::instance.get();
        if (vibration && isContinuousVibration && vibration->isContinuousHapticOn) {
            vibration->ContinuousIntensity = fraction();
        }
    }
    // Only frames with contact move this on: after a gap, the first frame counts the whole
    // movement made away from the target.
    previousPosition = position();
    if (progress >= progressMax) {
        run_full_effects(dt);
    }
    // progressOverkill is a multiple of the maximum: 1.5 with a maximum of 4 starts the effect at
    // 6.
    if (progress >= progressMax * progressOverkill) {
        run_overkill_effect(dt);
    }
}

void TriggerProgress::run_full_effects(float dt) {
    if (itMakesTheSkipperStop) {
        InputRecordReplayer::StopRunningReplay();
    }
    if (Animator* bounce = progressMaxAnimator.get()) {
        bounce->Play("Bounce");
    }
    if (ProgressBar* bar = ProgressBar::instance.get(); bar && !progressIcon.empty()) {
        bar->Overkill();
    }
    // The countdown moves only on frames that fill a full meter. It is then set to the clip's
    // length, so the sound repeats end to end during steady contact instead of piling up.
    overkillSoundDelay -= dt;
    if (overkillSoundDelay <= 0 && !overkillSound.empty()) {
        PlaySound(overkillSound);
        overkillSoundDelay =
            static_cast<float>(world().system<AudioSystem>().clip(overkillSound)->length());
    }
}

void TriggerProgress::run_overkill_effect(float dt) {
    ParticleSystem* effect = overkillEffect.get();
    // Leaving here also skips the splash sounds, which are heard only along with the particles.
    if (!effect) {
        return;
    }
    effect->Emit(1);
    splashSoundDelay -= dt;
    if (splashSoundDelay <= 0) {
        splashSoundDelay = random_source().range(0.2f, 0.3f);
        if (AudioManager* audio = AudioManager::instance.get()) {
            audio->PlayRandom(splashSounds);
        }
    }
}

Routine TriggerProgress::AutoFinish() {
    co_await wait_seconds(1);
    if (!world().system<Input>().get_button_down("Fire1") &&
        progress >= progressMax * percentToFinish) {
        CompleteProgress();
    }
}

void TriggerProgress::CompleteProgress() {
    if (isFinished) {
        return;
    }
    if (itMakesTheSkipperStop) {
        InputRecordReplayer::StopRunningReplay();
        if (InputRecordReplayer* replayer = InputRecordReplayer::instance.get()) {
            replayer->Unlock(false);
        }
    }
    // Must come before isFinished is set, since StopProgress does nothing on a finished meter and
    // the loop sound and vibration would go on.
    StopProgress();
    // Set before the actions run, so an action that calls CompleteProgress again returns at once.
    isFinished = true;
    completeActions.Invoke();
    // A meter without an icon does not use the shared bar, so it leaves alone whatever another
    // meter is showing there.
    if (ProgressBar* bar = ProgressBar::instance.get(); bar && !progressIcon.empty()) {
        bar->CompleteProgress();
    }
}
