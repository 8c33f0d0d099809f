/*
 * Ties a row to the scroll view around it and to the component that wraps it. Awake finds the
 * three, hands over the viewport, decides the scrolling mode once and then has the row's
 * AfterReporteSize repeat that decision.
 */
#include "layout/HorizontalScrollerContentInfinitely.h"

namespace Core {

void HorizontalScrollerContentInfinitely::Awake() {
    // Starts at this object and stops at the nearest ancestor that has a ScrollRect.
    for (platform::Object* o = &object(); o && !_scrollRect; o = o->parent()) {
        _scrollRect = o->get_component<platform::ScrollRect>();
    }
    _horizontalGroupV2 = object().get_component<HorizontalGroupV2>();
    _horizontalRepeatInfinitely = object().get_component<HorizontalRepeatInfinitely>();
    if (_scrollRect && _horizontalRepeatInfinitely) {
        _horizontalRepeatInfinitely->ViewPort = detail::ViewportOf(*_scrollRect);
    }
    // Covers a row that was laid out before the callback below is added.
    UpdateScroller();
    if (_horizontalGroupV2) {
        // The callback holds a handle, not `this`, because the row may outlive this component.
        platform::Handle<HorizontalScrollerContentInfinitely> self(this);
        _horizontalGroupV2->AfterReporteSize.push_back([self] {
            if (self) {
                self->UpdateScroller();
            }
        });
    }
}

void HorizontalScrollerContentInfinitely::UpdateScroller() {
    platform::ScrollRect* scroll = _scrollRect.get();
    HorizontalGroupV2* row = _horizontalGroupV2.get();
    // With two children or fewer, or before the first layout, the view and the wrapping component
    // keep their present state.
    if (!scroll || !row || row->Children().size() <= 2 || !row->RT) {
        return;
    }
    const detail::Rolling rolling = detail::DecideRolling(
        *scroll, detail::Axis::Horizontal, row->RT->sizeDelta.x, *row->Children().front());
    detail::ApplyRolling(*scroll, rolling);
    if (HorizontalRepeatInfinitely* repeat = _horizontalRepeatInfinitely.get()) {
        // Wrapping is switched off in the other modes, where the row must keep its order.
        repeat->set_enabled(rolling == detail::Rolling::Endless);
    }
}

void HorizontalScrollerContentInfinitely::Reflect(
    platform::TypeBuilder<HorizontalScrollerContentInfinitely>&) {}

} // namespace Core

REGISTER_COMPONENT_AS(Core::HorizontalScrollerContentInfinitely,
                      "HorizontalScrollerContentInfinitely");
