/*
 * Compares the resolved size with the last reported one every frame; ReporteSize stores the new
 * size, which ends the repetition.
 */
#include "layout/RTAutoResizeInvoker.h"

namespace Core {

void RTAutoResizeInvoker::Update() {
    const platform::Vector2 size = ResolvedSize();
    if (size.x != _last_sd_w || size.y != _last_sd_h) {
        ReporteSize();
    }
}

void RTAutoResizeInvoker::Reflect(platform::TypeBuilder<RTAutoResizeInvoker>& t) {
    t.base<RTResizeInvoker>();
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTAutoResizeInvoker, "RTAutoResizeInvoker");
