/*
 * A parent's report serves only as a signal here: its size is ignored and the screen's is used.
 */
#include "layout/RTCoverScreen.h"

#include "layout/detail/rects.h"

namespace Core {

void RTCoverScreen::OnCreated() {
    if (RT) {
        detail::ResetRect(*RT, {0.5f, 0.5f});
    }
}

void RTCoverScreen::Resize(float, float) {
    if (!RT) {
        return;
    }
    const platform::Vector2 screen = detail::ScreenSize(*this);
    const detail::Placed placed = detail::PlaceOverScreenRect(*RT, {0, 0, screen.x, screen.y});
    // With both anchors on one point, sizeDelta is the full size and not a difference from the
    // parent's.
    RT->anchorMin = RT->anchorMax = {0.5f, 0.5f};
    RT->sizeDelta = placed.size;
    // Adding size times pivot turns a corner into the pivot's position: corner -960, width 1920
    // and pivot 0.5 give 0.
    RT->anchoredPosition = placed.position + placed.size * RT->pivot;
    ReporteSize();
}

void RTCoverScreen::Reflect(platform::TypeBuilder<RTCoverScreen>& t) {
    t.base<ABSMBListener>();
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTCoverScreen, "RTCoverScreen");
