/*
 * Each parent report is a cue to place the rectangle again; the reported size itself is unused,
 * because the safe area comes from the screen.
 */
#include "layout/RTSafeArea.h"

#include "layout/detail/rects.h"

namespace Common {

void RTSafeArea::OnCreated() {
    if (RT) {
        Core::detail::ResetRect(*RT, {0, 0});
    }
}

void RTSafeArea::Resize(float, float) {
    if (!RT) {
        return;
    }
    Core::detail::PlaceOverSafeArea(*RT, IgnoreLeftSide, IgnoreRightSide);
    // Must follow the placement, as the size is measured at this moment and passed to the
    // children.
    ReporteSize();
}

void RTSafeArea::Reflect(platform::TypeBuilder<RTSafeArea>& t) {
    t.base<ABSMBListener>()
        .field("IgnoreLeftSide", &RTSafeArea::IgnoreLeftSide)
        .field("IgnoreRightSide", &RTSafeArea::IgnoreRightSide);
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::RTSafeArea, "RTSafeArea");
