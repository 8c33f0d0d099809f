/*
 * Lays out a row in Resize and, if that made it endless, wraps its children in Update. Resize
 * needs the laid-out length before it can choose how the scroll view behaves, and it reports the
 * size last, when length and rolling are settled.
 */
#include "layout/HorizontalGroup.h"

namespace Core {

using detail::Axis;

void HorizontalGroup::Resize(float, float p_h) {
    if (!RT) {
        return;
    }
    RT->sizeDelta = {0, p_h};
    const float x = detail::LayOutLine(object(), Axis::Horizontal, p_h, Spacing, Children);
    RT->sizeDelta = {x, p_h};
    // Cleared on each layout, so a row that has dropped to two children or lost its scroll view
    // stops wrapping.
    _shouldRoll = false;
    if (platform::ScrollRect* scroll = _scrollRect.get();
        scroll && TryRolling && Children.size() > 2) {
        const detail::Rolling rolling =
            detail::DecideRolling(*scroll, Axis::Horizontal, x, *Children.front());
        detail::ApplyRolling(*scroll, rolling);
        _shouldRoll = rolling == detail::Rolling::Endless;
        // Drops the old scroll offset, since the children have just been laid out afresh.
        RT->anchoredPosition.x = 0;
    }
    _stopUpdate = false;
    ReporteSize();
}

void HorizontalGroup::Update() {
    if (_stopUpdate || !_shouldRoll || !_scrollRect) {
        return;
    }
    detail::WrapLine(Axis::Horizontal, *detail::ViewportOf(*_scrollRect), Spacing, Children);
}

void HorizontalGroup::ScrollTo(const platform::RectTransform& scrollTo) {
    // With pivot.x 0, a child 100 wide at scale 0.5 and x = 200 has its centre at 225, so the row
    // moves to -225.
    const float width = detail::SizeOf(scrollTo).x * scrollTo.transform().local_scale().x;
    RT->anchoredPosition.x = -(scrollTo.anchoredPosition.x + (1 - scrollTo.pivot.x) * 0.5f * width);
}

void HorizontalGroup::ScrollTo(int idx) {
    if (idx >= 0 && static_cast<std::size_t>(idx) < Children.size() && Children[idx]) {
        ScrollTo(*Children[idx]);
    }
}

void HorizontalGroup::Reflect(platform::TypeBuilder<HorizontalGroup>& t) {
    t.base<ABSMBListener>()
        .field("Spacing", &HorizontalGroup::Spacing)
        .field("TryRolling", &HorizontalGroup::TryRolling)
        .field("_scrollRect", &HorizontalGroup::_scrollRect)
        .method("ChildrenChangedWaitForResize", &HorizontalGroup::ChildrenChangedWaitForResize);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::HorizontalGroup, "HorizontalGroup");
