/*
 * Scroll only raises a flag; Update then moves the list one step per frame until the limit is
 * reached or a pointer press clears the flag.
 */
#include "game_flow/ScrollButton.h"

#include "platform/input/input.h"

using namespace platform;

void ScrollButton::Scroll() {
    if (ContentToScroll) {
        Scrolling = true;
    }
}

void ScrollButton::Update() {
    if (world().system<Input>().pointer_pressed()) {
        Scrolling = false;
        return;
    }
    ScrollRect* view = ScrollComp.get();
    if (!Scrolling || !view) {
        return;
    }
    const float position = view->vertical_normalized_position();
    // Position 1 is the top, so 1 - position is the distance covered: from the top, a limit of 0.2
    // and steps of 0.01 take about 20 frames. A list already past the limit stops without moving.
    if (1 - position >= ScrollMax) {
        Scrolling = false;
        return;
    }
    view->set_vertical_normalized_position(position - ScrollSpeed);
}

void ScrollButton::Reflect(TypeBuilder<ScrollButton>& t) {
    t.field("ContentToScroll", &ScrollButton::ContentToScroll)
        .field("ScrollComp", &ScrollButton::ScrollComp)
        .field("ScrollMax", &ScrollButton::ScrollMax)
        .field("ScrollSpeed", &ScrollButton::ScrollSpeed)
        .field("Scrolling", &ScrollButton::Scrolling)
        .method("Scroll", &ScrollButton::Scroll);
}

REGISTER_COMPONENT(ScrollButton);
