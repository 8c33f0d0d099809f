// The character being fed: each bite plays an eating animation until the character is full,
// which makes it happy and completes the feeding goal once.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/action_list.h"
#include "platform/engine/reflection.h"

#include <string>
#include <vector>

class CharacterEat : public platform::Behaviour {
public:
    platform::Handle<platform::Animator> thisAnimator;
    // States played for the bites before the last, one picked at random each time.
    std::vector<std::string> eatAnimations;
    // Played on the bite that fills the character, and on every bite after it.
    std::string happyAnimation, fullAnimation;
    // Bites left until full.
    int eatsToFull = 3;
    // Invoked once, on the bite that fills the character.
    platform::ActionList fullActions;
    bool isFull = false;

    // One bite.
    void Eat();

    static void Reflect(platform::TypeBuilder<CharacterEat>& t);

private:
    void play(const std::string& state);
};
