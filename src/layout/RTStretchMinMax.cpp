/*
 * Resize finds where the screen's ratio lies between the two sets, blends each margin fraction by
 * that position and applies the result to the parent's reported size. The ratio is the whole
 * screen's, while the margins scale with the parent, so both matter. Reporting comes last, once
 * the offsets are in place.
 */
#include "layout/RTStretchMinMax.h"

#include "layout/detail/rects.h"

#include <algorithm>
#include <cmath>

namespace Core {

void RTStretchMinMax::OnCreated() {
    if (RT) {
        detail::ResetRect(*RT, {0.5f, 0.5f});
    }
}

void RTStretchMinMax::Resize(float p_w, float p_h) {
    if (!RT) {
        return;
    }
    const platform::Vector2 screen = detail::ScreenSize(*this);
    // The floor of 1 avoids dividing by a zero height.
    const float ratio = screen.x / std::max(screen.y, 1.0f);
    const float span = _maxRatioSize.screenRatio - _minRatioSize.screenRatio;
    // Two equal ratios leave no span to move along: the max set holds from there on.
    float t = span != 0 ? (ratio - _minRatioSize.screenRatio) / span
                        : (ratio >= _maxRatioSize.screenRatio ? 1.0f : 0.0f);
    // Ratios outside the two sets use the nearer set unchanged, and a value that is not finite
    // falls back to the min set.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    // With set ratios 1 and 2, a 1500 by 1000 screen gives t 0.5; left fractions of 0.1 and 0.3
    // then mix to 0.2, or 200 units of a parent 1000 wide.
    const auto mix = [t](float lo, float hi) { return lo + t * (hi - lo); };
    RT->anchorMin = {0, 0};
    RT->anchorMax = {1, 1};
    RT->set_offset_min({mix(_minRatioSize.LeftNormal, _maxRatioSize.LeftNormal) * p_w,
                        mix(_minRatioSize.BottomNormal, _maxRatioSize.BottomNormal) * p_h});
    // Negated because the right and top edges move inwards from the parent's maximum corner.
    RT->set_offset_max({-mix(_minRatioSize.RightNormal, _maxRatioSize.RightNormal) * p_w,
                        -mix(_minRatioSize.TopNormal, _maxRatioSize.TopNormal) * p_h});
    ReporteSize();
}

void RTStretchMinMax::Normals::Reflect(platform::Fields<Normals>& f) {
    f.field("screenRatio", &Normals::screenRatio)
        .field("TopNormal", &Normals::TopNormal)
        .field("BottomNormal", &Normals::BottomNormal)
        .field("LeftNormal", &Normals::LeftNormal)
        .field("RightNormal", &Normals::RightNormal);
}

void RTStretchMinMax::Reflect(platform::TypeBuilder<RTStretchMinMax>& t) {
    t.base<ABSMBListener>()
        .field("_minRatioSize", &RTStretchMinMax::_minRatioSize)
        .field("_maxRatioSize", &RTStretchMinMax::_maxRatioSize);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTStretchMinMax, "RTStretchMinMax");
