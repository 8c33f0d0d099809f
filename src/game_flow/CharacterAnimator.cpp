/*
 * Plays the level character's animation states and shifts its drawing order for hints. A hint
 * raises the sorting order, and the happy and sad reactions put back the order recorded in Awake.
 * All three requests depend on isHidden, which Show and Hide set. A missing animator or sorting
 * group is skipped.
 */
#include "game_flow/CharacterAnimator.h"

#include "platform/engine/world.h"

using namespace platform;

void CharacterAnimator::Awake() {
    if (instance && instance.get() != this) {
        world().destroy(object());
        return;
    }
    instance = this;
    if (SortingGroup* group = sortingGroup.get()) {
        // Read before a hint can change it, since BackToDefaultLayer restores this value.
        defaultOrderInLayer = group->sortingOrder;
    }
}

void CharacterAnimator::play(const std::string& state) {
    if (Animator* a = thisAnimator.get()) {
        a->Play(state);
    }
}

void CharacterAnimator::PlayHappyAnimation() {
    if (isHidden) {
        return;
    }
    play(happyAnimation);
    // An earlier hint may have left the character on the raised order.
    BackToDefaultLayer();
}

void CharacterAnimator::PlaySadAnimation() {
    if (isHidden) {
        return;
    }
    play(sadAnimation);
    BackToDefaultLayer();
}

void CharacterAnimator::PlayHintAnimation() {
    if (isHidden) {
        return;
    }
    play(hintAnimation);
    // The raised order outlasts the animation: it holds until a happy or sad reaction, or a direct
    // call of BackToDefaultLayer.
    if (SortingGroup* group = sortingGroup.get()) {
        group->sortingOrder = hintOrderInLayer;
    }
}

void CharacterAnimator::BackToDefaultLayer() {
    if (SortingGroup* group = sortingGroup.get()) {
        group->sortingOrder = defaultOrderInLayer;
    }
}

void CharacterAnimator::Show() {
    play("Intro");
    isHidden = false;
}

void CharacterAnimator::Hide() {
    // Neither Show nor Hide checks isHidden, so a repeated call requests its state again. The
    // sorting order is left as it is.
    play("Outro");
    isHidden = true;
}

void CharacterAnimator::Reflect(TypeBuilder<CharacterAnimator>& t) {
    t.field("thisAnimator", &CharacterAnimator::thisAnimator)
        .field("idleAnimations", &CharacterAnimator::idleAnimations)
        .field("happyAnimation", &CharacterAnimator::happyAnimation)
        .field("sadAnimation", &CharacterAnimator::sadAnimation)
        .field("hintAnimation", &CharacterAnimator::hintAnimation)
        .field("sortingGroup", &CharacterAnimator::sortingGroup)
        .field("hintOrderInLayer", &CharacterAnimator::hintOrderInLayer)
        .field("isHidden", &CharacterAnimator::isHidden)
        .method("PlayHappyAnimation", &CharacterAnimator::PlayHappyAnimation)
        .method("PlaySadAnimation", &CharacterAnimator::PlaySadAnimation)
        .method("PlayHintAnimation", &CharacterAnimator::PlayHintAnimation)
        .method("BackToDefaultLayer", &CharacterAnimator::BackToDefaultLayer)
        .method("Show", &CharacterAnimator::Show)
        .method("Hide", &CharacterAnimator::Hide);
}

REGISTER_COMPONENT(CharacterAnimator);
