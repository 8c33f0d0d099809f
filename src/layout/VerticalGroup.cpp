/*
 * Lays its children out as a column on each report, takes the resulting length as its height and
 * decides whether the scroll view around it rolls. While it rolls, Update wraps children from one
 * end to the other.
 */
#include "layout/VerticalGroup.h"

namespace Core {

using detail::Axis;

void VerticalGroup::Resize(float p_w, float) {
    if (!RT) {
        return;
    }
    RT->sizeDelta = {p_w, 0};
    const float y = detail::LayOutLine(object(), Axis::Vertical, p_w, Spacing, _children);
    RT->sizeDelta = {p_w, y};
    if (platform::ScrollRect* scroll = _scrollRect.get();
        scroll && TryRolling && !_children.empty()) {
        // The decision reads the first child's scale, so it has to follow LayOutLine.
        const detail::Rolling rolling =
            detail::DecideRolling(*scroll, Axis::Vertical, y, *_children.front());
        detail::ApplyRolling(*scroll, rolling);
        _canRoll = rolling == detail::Rolling::Endless;
        RT->anchoredPosition.y = 0;
    }
    // Ends the pause begun by ChildrenChangedWaitForResize, during which Update must not wrap a
    // list that is out of date.
    _stopUpdate = false;
}

void VerticalGroup::Update() {
    if (_stopUpdate || !_canRoll || !_scrollRect || _children.size() < 2) {
        return;
    }
    detail::WrapLine(Axis::Vertical, *detail::ViewportOf(*_scrollRect), Spacing, _children);
}

void VerticalGroup::Reflect(platform::TypeBuilder<VerticalGroup>& t) {
    t.base<ABSMBListener>()
        .field("Spacing", &VerticalGroup::Spacing)
        .field("TryRolling", &VerticalGroup::TryRolling)
        .field("_scrollRect", &VerticalGroup::_scrollRect)
        .method("ChildrenChangedWaitForResize", &VerticalGroup::ChildrenChangedWaitForResize);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::VerticalGroup, "VerticalGroup");
