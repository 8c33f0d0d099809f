/*
 * Counts down the bites a character still needs, picks the animation from what is left, and
 * invokes the completing actions on the bite that uses up the count.
 */
#include "level_play/eating_progress/CharacterEat.h"

#include "platform/engine/log.h"
#include "platform/engine/random.h"

using namespace platform;

void CharacterEat::Reflect(TypeBuilder<CharacterEat>& t) {
    t.field("thisAnimator", &CharacterEat::thisAnimator)
        .field("eatAnimations", &CharacterEat::eatAnimations)
        .field("happyAnimation", &CharacterEat::happyAnimation)
        .field("fullAnimation", &CharacterEat::fullAnimation)
        .field("eatsToFull", &CharacterEat::eatsToFull)
        .field("fullActions", &CharacterEat::fullActions)
        .field("isFull", &CharacterEat::isFull)
        .method("Eat", &CharacterEat::Eat);
}
REGISTER_COMPONENT(CharacterEat);

void CharacterEat::play(const std::string& state) {
    // An empty state name or a missing animator skips only the animation; the bite still counts.
    if (Animator* animator = thisAnimator.get(); animator && !state.empty()) {
        animator->Play(state);
    }
}

void CharacterEat::Eat() {
    --eatsToFull;
    if (eatsToFull > 0) {
        if (eatAnimations.empty()) {
            log_error("CharacterEat", object().name + ": no eatAnimations to play for a bite");
        } else {
            play(eatAnimations[random_source().range(0, static_cast<int>(eatAnimations.size()))]);
        }
    } else if (eatsToFull == 0) {
        play(happyAnimation);
    } else {
        play(fullAnimation);
    }
    // With eatsToFull at 3, two bites leave 2 and 1, the third reaches 0 and gets in here, and a
    // fourth goes to -1 but finds isFull set.
    if (eatsToFull <= 0 && !isFull) {
        isFull = true;
        fullActions.Invoke();
    }
}
