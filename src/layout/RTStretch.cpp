/*
 * Turns the reported size into margins between a fully stretched rectangle and its parent, then
 * reports what remains.
 */
#include "layout/RTStretch.h"

#include "layout/detail/rects.h"

namespace Core {

void RTStretch::OnCreated() {
    if (RT) {
        detail::ResetRect(*RT, {0.5f, 0.5f});
    }
}

void RTStretch::Resize(float p_w, float p_h) {
    if (!RT) {
        return;
    }
    RT->anchorMin = {0, 0};
    RT->anchorMax = {1, 1};
    // Offsets count from the parent's corners: with p_w 1000, a LeftNormal of 0.1 moves the left
    // edge in by 100. The maximum corner needs negative values to move inwards.
    RT->set_offset_min({LeftNormal * p_w, BottomNormal * p_h});
    RT->set_offset_max({-RightNormal * p_w, -TopNormal * p_h});
    ReporteSize();
}

void RTStretch::Reflect(platform::TypeBuilder<RTStretch>& t) {
    t.base<ABSMBListener>()
        .field("TopNormal", &RTStretch::TopNormal)
        .field("BottomNormal", &RTStretch::BottomNormal)
        .field("LeftNormal", &RTStretch::LeftNormal)
        .field("RightNormal", &RTStretch::RightNormal);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::RTStretch, "RTStretch");
