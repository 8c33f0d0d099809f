/*
 * PlaceAndReport runs from Start and again when Update sees a safe area that differs from the
 * remembered one.
 */
#include "layout/RTAutoSafeArea.h"

#include "layout/detail/rects.h"

namespace Common {

void RTAutoSafeArea::OnCreated() {
    if (RT) {
        Core::detail::ResetRect(*RT, {0, 0});
    }
}

void RTAutoSafeArea::PlaceAndReport() {
    if (RT) {
        Core::detail::PlaceOverSafeArea(*RT, IgnoreLeftSide, IgnoreRightSide);
    }
    // Reporting follows placement so that listeners receive the new size. It happens even without
    // a rectangle, with a size of 0 by 0.
    ReporteSize();
    _last_screnn_s = world().screen().safe_area();
}

void RTAutoSafeArea::Update() {
    if (world().screen().safe_area() != _last_screnn_s) {
        PlaceAndReport();
    }
}

void RTAutoSafeArea::Reflect(platform::TypeBuilder<RTAutoSafeArea>& t) {
    t.base<RTResizeInvoker>()
        .field("IgnoreLeftSide", &RTAutoSafeArea::IgnoreLeftSide)
        .field("IgnoreRightSide", &RTAutoSafeArea::IgnoreRightSide);
}

} // namespace Common

REGISTER_COMPONENT_AS(Common::RTAutoSafeArea, "RTAutoSafeArea");
