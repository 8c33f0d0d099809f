// The scene's registry of topping animators: one call plays a state on all of them at once,
// for example their baked look when the pizza comes out of the oven.
#pragma once

#include "platform/animator/animator.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

#include <string>
#include <vector>

class MultipleAnimators : public platform::Behaviour {
public:
    // The scene's registry; a second one removes its own component at creation.
    inline static platform::Handle<MultipleAnimators> instance;
    // The placed toppings' animators: added when a topping is dropped, removed when it is
    // picked up again. Entries whose animators were destroyed read empty and are skipped.
    std::vector<platform::Handle<platform::Animator>> animators;
    // Seconds between SetAnimation and the states starting.
    float delay = 0;

    // After `delay` seconds, plays state `setAnimation` on every registered animator that still
    // exists. Called by scene data.
    void SetAnimation(const std::string& setAnimation);

    void Awake() override;
    static void Reflect(platform::TypeBuilder<MultipleAnimators>& t);

private:
    platform::Routine play_later(std::string state);
};
