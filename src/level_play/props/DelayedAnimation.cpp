/*
 * Plays the intro clip at start and, on request, an animator state after a delay. Both public
 * methods start the same routine and differ only in whether OutroSound goes with the state.
 */
#include "level_play/props/DelayedAnimation.h"

#include "common/media/AudioManager.h"

using namespace platform;

void DelayedAnimation::Reflect(TypeBuilder<DelayedAnimation>& t) {
    t.field("thisAnimator", &DelayedAnimation::thisAnimator)
        .field("introSound", &DelayedAnimation::introSound)
        .field("delay", &DelayedAnimation::delay)
        .field("OutroSound", &DelayedAnimation::OutroSound)
        .method("PlayDelayed", &DelayedAnimation::PlayDelayed)
        .method("PlayDelayedNoSound", &DelayedAnimation::PlayDelayedNoSound);
}
REGISTER_COMPONENT(DelayedAnimation);

void DelayedAnimation::Start() {
    AudioManager::PlayIfPresent(introSound);
}

void DelayedAnimation::PlayDelayed(const std::string& animation) {
    start_routine(play_later(animation, true));
}

void DelayedAnimation::PlayDelayedNoSound(const std::string& animation) {
    start_routine(play_later(animation, false));
}

// Takes the name by value because the routine outlives the call that starts it; a reference could
// dangle by the time the wait ends.
Routine DelayedAnimation::play_later(std::string animation, bool withSound) {
    co_await wait_seconds(delay);
    if (withSound) {
        AudioManager::PlayIfPresent(OutroSound);
    }
    if (Animator* animator = thisAnimator.get()) {
        animator->Play(animation);
    }
}
