// A meter that fills while a tool touches its target trigger: by contact time, by the distance
// the tool moves, or by a fixed step per contact. It drives its displays and the scene's
// progress bar, shows over-full effects, and completes its goal once when full (on release, at
// once with autoComplete, or after the auto-finish wait).
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/physics/physics.h"
#include "platform/render/particles/particle_system.h"

#include <string>
#include <vector>

class TriggerProgress : public platform::Behaviour {
public:
    // The one collider whose contact drives progress.
    platform::Handle<platform::Collider> targetTrigger;
    // Shows progress: its "Progress" state is held at the filled fraction (up to full).
    platform::Handle<platform::Animator> progressAnimator;
    // Further displays, held the same way, also past full.
    std::vector<platform::Handle<platform::Animator>> progressAnimators;
    // The value that counts as full; it must be above 0.
    float progressMax = 1;
    // Plays "Bounce" while at or over full.
    platform::Handle<platform::Animator> progressMaxAnimator;
    // Completed; nothing changes any more.
    bool isFinished = false;
    // Reaching full stops a running hint replay.
    bool itMakesTheSkipperStop = true;
    // Factor of progressMax beyond which the over-full effect runs.
    float progressOverkill = 1.2f;
    // Emits one particle a frame while over-full.
    platform::Handle<platform::ParticleSystem> overkillEffect;
    // Fraction of progressMax that the auto-finish after a release accepts.
    float percentToFinish = 0.8f;
    // The target is in contact.
    bool isProgressing = false;
    float progress = 0;
    // The value before the last movement step.
    float previousProgress = 0;
    // Above 0: each contact adds this step instead of filling continuously.
    float stepProgress = 0;
    // A step that lands within this of full counts as full.
    float stepThreshold = 0;
    // Step mode: a press on this meter's own collider counts as a contact (a tap on the dough).
    bool pressCountsAsStep = false;
    // Step mode, above 0: while the target stays in contact, each time it has travelled this
    // far counts as one more contact (a hand rubbing the dough, a cutter's strokes). The travel
    // is of the two relative to each other, so either may be the one that moves.
    float rubStepDistance = 0;
    // The progress bar's icon (a sprite path); empty: this meter shows no bar.
    std::string progressIcon;
    // Not zero: progress per unit of x and y movement of this object.
    platform::Vector2 moveToProgress{0, 0};
    // This object's last world x, y (taken at creation, then in every frame with contact).
    platform::Vector2 previousPosition{0, 0};
    // The object whose movement counts; this one by default.
    platform::Handle<platform::Transform> thisTransform;
    // Haptics follow the fill continuously instead of one impact per contact.
    bool isContinuousVibration = true;
    float vibrationContinuousDelay = 0.25f;
    // Completes as soon as full, without waiting for a release.
    bool autoComplete = false;
    // Invoked on each step.
    platform::ActionList stepActions;
    // Invoked once, on completion.
    platform::ActionList completeActions;
    // Sounds (clip paths): contact start, the loops while filling, contact end.
    std::string startProgressSound;
    bool playProgressLoopSoundsEvenIfNotProgressing = false;
    std::vector<std::string> progressLoopSound;
    std::string stopProgressSound;
    // Repeated while full, once per clip length; the countdown to the next play.
    std::string overkillSound;
    float overkillSoundDelay = 0;
    // Repeated every 0.2 to 0.3 s while over-full; the countdown to the next one.
    std::vector<std::string> splashSounds;
    float splashSoundDelay = 0;

    // Ends contact, stops the hint replay when asked to, and completes the goal; once.
    void CompleteProgress();
    // Ends contact (nothing once finished).
    void StopProgress();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnMouseDown() override;
    static void Reflect(platform::TypeBuilder<TriggerProgress>& t);

private:
    // After a release: completes a nearly full meter 1 s later, unless the pointer went down.
    platform::Routine AutoFinish();
    void fill(float dt);
    // Starts a random loop clip as the progress sound when `condition` holds and none sounds.
    void PlayLoopSound(bool condition);
    // At or over full: bounce, wobble the bar, pace the over-full sound.
    void run_full_effects(float dt);
    // Beyond progressOverkill: a particle a frame and the paced splash sounds.
    void run_overkill_effect(float dt);
    // progress / progressMax, or 1 when progressMax is not above 0.
    float fraction() const;
    platform::Vector2 position() const;
    // Whether this meter's motion is the player's to count: an item that is a Draggable counts
    // only while it is held (by a finger, or by the hint replay, which drags it the same way), so
    // an item flying home through its target stirs nothing. A meter on anything else counts
    // whatever moves it.
    bool MotionCounts() const;
    // Logs one line about the target collider, the first time it is found missing.
    void report_missing_target();
    bool reportedMissingTarget_ = false;
    // Where `other` is from this meter, in x and y.
    platform::Vector2 offset_to(const platform::Collider& other) const;
    // The target's last offset in contact and the travel since the last rub step.
    platform::Vector2 rubFrom_{0, 0};
    float rubTravel_ = 0;
};
