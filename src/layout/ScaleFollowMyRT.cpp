/*
 * Converts a reported parent size into a local scale and then calls ReporteSize, with scale 1
 * until the first report.
 */
#include "layout/ScaleFollowMyRT.h"

#include "layout/detail/scale.h"

namespace Core {

void ScaleFollowMyRT::OnCreated() {
    transform().set_local_scale({1, 1, 1});
}

void ScaleFollowMyRT::Resize(float p_w, float p_h) {
    const platform::Vector2 f = detail::FitFactors(ResolvedSize(), p_w, p_h);
    // ByX wins over KeapRation: 200 wide, reported 100 by 900, gives (0.5, 0.5, 1).
    if (ByX) {
        transform().set_local_scale({f.x, f.x, 1});
    } else {
        detail::SetScale(transform(), f, KeapRation ? detail::Keep::Min : detail::Keep::None);
    }
    ReporteSize();
}

void ScaleFollowMyRT::Reflect(platform::TypeBuilder<ScaleFollowMyRT>& t) {
    t.base<ABSMBListener>()
        .field("KeapRation", &ScaleFollowMyRT::KeapRation)
        .field("ByX", &ScaleFollowMyRT::ByX);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::ScaleFollowMyRT, "ScaleFollowMyRT");
