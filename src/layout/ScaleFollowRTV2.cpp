/*
 * Optionally copies its first child's size, then scales itself to the reported size and calls
 * ReporteSize. The copy must come first, because the factors divide by the rectangle's own size.
 */
#include "layout/ScaleFollowRTV2.h"

#include "layout/detail/scale.h"

namespace Core {

void ScaleFollowRTV2::OnCreated() {
    transform().set_local_scale({1, 1, 1});
}

void ScaleFollowRTV2::Resize(float p_w, float p_h) {
    if (RTLikeChild && RT && object().transform().child_count() > 0) {
        if (const auto* first =
                object().children().front()->get_component<platform::RectTransform>()) {
            RT->sizeDelta = first->sizeDelta;
        }
    }
    const platform::Vector2 f = detail::FitFactors(ResolvedSize(), p_w, p_h);
    // Min wins when both flags are set. As KeepRationMin starts true, KeepRationMax takes effect
    // only once KeepRationMin is switched off.
    const detail::Keep keep = KeepRationMin   ? detail::Keep::Min
                              : KeepRationMax ? detail::Keep::Max
                                              : detail::Keep::None;
    detail::SetScale(transform(), f, keep);
    ReporteSize();
}

void ScaleFollowRTV2::Reflect(platform::TypeBuilder<ScaleFollowRTV2>& t) {
    t.base<ABSMBListener>()
        .field("KeepRationMin", &ScaleFollowRTV2::KeepRationMin)
        .field("KeepRationMax", &ScaleFollowRTV2::KeepRationMax)
        .field("RTLikeChild", &ScaleFollowRTV2::RTLikeChild);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::ScaleFollowRTV2, "ScaleFollowRTV2");
