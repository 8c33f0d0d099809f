/*
 * Works from the screen's safe area and not from the size its parent reports, and keeps both side
 * insets, then reports the resulting size to its own listeners.
 */
#include "layout/RTSafeAreaCanvas.h"

#include "layout/detail/rects.h"

namespace Common {

void RTSafeAreaCanvas::OnCreated() {
    if (RT) {
        Core::detail::ResetRect(*RT, {0, 0});
    }
}

void RTSafeAreaCanvas::Resize(float, float) {
    if (!RT) {
        return;
    }
    Core::detail::PlaceOverSafeArea(*RT, false, false);
    ReporteSize();
}

void RTSafeAreaCanvas::Reflect(platform::TypeBuilder<RTSafeAreaCanvas>& t) {
    t.base<ABSMBListener>();
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::RTSafeAreaCanvas, "RTSafeAreaCanvas");
