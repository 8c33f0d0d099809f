/*
 * Start and Update share one check against the last reported pixel size, so the first Update after
 * Start does not report again unless the screen changed.
 */
#include "layout/RTAutoScreenChange.h"

#include "platform/engine/world.h"

namespace Core {

void RTAutoScreenChange::ReportOnChange() {
    const platform::Screen& screen = world().screen();
    const std::pair<int, int> now{screen.width, screen.height};
    // The remembered size begins at 0 by 0, so any real screen triggers the first report.
    if (now != _last_screnn_s) {
        ReporteSize();
        _last_screnn_s = now;
    }
}

void RTAutoScreenChange::Reflect(platform::TypeBuilder<RTAutoScreenChange>& t) {
    t.base<RTResizeInvoker>();
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTAutoScreenChange, "RTAutoScreenChange");
