/*
 * Turns a reported parent size into a local scale through the shared helpers, then calls
 * ReporteSize.
 */
#include "layout/ScaleFollowRT.h"

#include "layout/detail/scale.h"

namespace Core {

void ScaleFollowRT::OnCreated() {
    transform().set_local_scale({1, 1, 1});
}

void ScaleFollowRT::Resize(float p_w, float p_h) {
    const platform::Vector2 f = detail::FitFactors(ResolvedSize(), p_w, p_h);
    // Own size 100 by 50 reported 200 by 200 gives (2, 2, 2) with KeapRation, else (2, 4, 1).
    detail::SetScale(transform(), f, KeapRation ? detail::Keep::Min : detail::Keep::None);
    ReporteSize();
}

void ScaleFollowRT::Reflect(platform::TypeBuilder<ScaleFollowRT>& t) {
    t.base<ABSMBListener>().field("KeapRation", &ScaleFollowRT::KeapRation);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::ScaleFollowRT, "ScaleFollowRT");
