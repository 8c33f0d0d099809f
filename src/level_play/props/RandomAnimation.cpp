/*
 * Writes a randomly drawn speed into one float parameter of the animator, in Start and again
 * whenever SetAnimationSpeed is called.
 */
#include "level_play/props/RandomAnimation.h"

#include "platform/engine/random.h"

using namespace platform;

void RandomAnimation::Reflect(TypeBuilder<RandomAnimation>& t) {
    t.field("thisAnimator", &RandomAnimation::thisAnimator)
        .field("speedParameter", &RandomAnimation::speedParameter)
        .field("speedMin", &RandomAnimation::speedMin)
        .field("speedMax", &RandomAnimation::speedMax)
        .method("SetAnimationSpeed", &RandomAnimation::SetAnimationSpeed);
}
REGISTER_COMPONENT(RandomAnimation);

void RandomAnimation::Start() {
    SetAnimationSpeed();
}

void RandomAnimation::SetAnimationSpeed() {
    if (Animator* animator = thisAnimator.get()) {
        // Both bounds default to 1, which gives exactly 1, so speeds differ only once the scene
        // data sets a spread.
        animator->SetFloat(speedParameter, random_source().range(speedMin, speedMax));
    }
}
