/*
 * Starts one routine per SetAnimation call; each waits out `delay` and then walks the list as it
 * stands at that moment.
 */
#include "level_play/props/MultipleAnimators.h"

#include "platform/engine/world.h"

using namespace platform;

void MultipleAnimators::Reflect(TypeBuilder<MultipleAnimators>& t) {
    t.field("animators", &MultipleAnimators::animators)
        .field("delay", &MultipleAnimators::delay)
        .method("SetAnimation", &MultipleAnimators::SetAnimation);
}
REGISTER_COMPONENT(MultipleAnimators);

void MultipleAnimators::Awake() {
    // An instance that was destroyed reads empty, so a later component can take its place.
    if (instance && instance.get() != this) {
        world().destroy(*this);
        return;
    }
    instance = this;
}

void MultipleAnimators::SetAnimation(const std::string& setAnimation) {
    start_routine(play_later(setAnimation));
}

// `state` is taken by value because the caller's string may be gone when the wait ends.
Routine MultipleAnimators::play_later(std::string state) {
    co_await wait_seconds(delay);
    for (const Handle<Animator>& entry : animators) {
        if (Animator* animator = entry.get()) {
            animator->Play(state);
        }
    }
}
