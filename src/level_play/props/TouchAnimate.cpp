/*
 * Update runs the rest time down and OnMouseDown checks it, so presses during the rest are ignored
 * and do not lengthen it.
 */
#include "level_play/props/TouchAnimate.h"

#include "common/media/AudioManager.h"
#include "platform/engine/random.h"
#include "platform/engine/world.h"

using namespace platform;

void TouchAnimate::Reflect(TypeBuilder<TouchAnimate>& t) {
    t.field("thisAnimator", &TouchAnimate::thisAnimator)
        .field("animations", &TouchAnimate::animations)
        .field("cooldown", &TouchAnimate::cooldown)
        .field("cooldownCount", &TouchAnimate::cooldownCount)
        .field("touchSounds", &TouchAnimate::touchSounds);
}
REGISTER_COMPONENT(TouchAnimate);

void TouchAnimate::Update() {
    cooldownCount -= world().time().delta();
}

void TouchAnimate::OnMouseDown() {
    if (cooldownCount > 0) {
        return;
    }
    if (AudioManager* audio = AudioManager::instance.get()) {
        audio->PlayRandom(touchSounds);
    }
    Animator* animator = thisAnimator.get();
    // The sound has already been asked for, so a prop without an animator or states can still be
    // heard.
    if (animator && !animations.empty()) {
        const int pick = random_source().range(0, static_cast<int>(animations.size()));
        animator->Play(animations[static_cast<std::size_t>(pick)]);
    }
    // The rest starts after any accepted press, even one that found nothing to play.
    cooldownCount = cooldown;
}
