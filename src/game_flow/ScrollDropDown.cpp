/*
 * Carries a list's position through a static value: Start puts it on the scroll view, and Update
 * reads the current position back each frame, so the last one is there for the next Start.
 */
#include "game_flow/ScrollDropDown.h"

#include "platform/ui/ui.h"

using namespace platform;

void ScrollDropDown::Start() {
    if (ScrollRect* view = object().get_component<ScrollRect>()) {
        view->set_vertical_normalized_position(ScrollValue);
    }
}

void ScrollDropDown::Update() {
    if (ScrollRect* view = object().get_component<ScrollRect>()) {
        ScrollValue = view->vertical_normalized_position();
    }
}

void ScrollDropDown::Reflect(TypeBuilder<ScrollDropDown>&) {}

REGISTER_COMPONENT(ScrollDropDown);
