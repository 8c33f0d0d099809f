/*
 * Nudges the ScrollRect on its own object once: Start launches Push, which waits and then adds
 * speed along one axis.
 */
#include "game_flow/AutoScroll.h"

#include "platform/ui/ui.h"

using namespace platform;

namespace {
// Speed added by the push, in canvas units per second.
constexpr float push_speed = 1500;
} // namespace

void AutoScroll::Start() {
    start_routine(Push());
}

Routine AutoScroll::Push() {
    co_await wait_seconds(1);
    if (ScrollRect* view = object().get_component<ScrollRect>()) {
        const Vector2 push = verical ? Vector2(0, push_speed) : Vector2(push_speed, 0);
        // Added to the current velocity, so a scroll already under way is not cancelled.
        view->set_velocity(view->velocity() + push);
    }
}

void AutoScroll::Reflect(TypeBuilder<AutoScroll>& t) {
    t.field("verical", &AutoScroll::verical);
}

REGISTER_COMPONENT(AutoScroll);
