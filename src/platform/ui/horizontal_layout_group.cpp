/*
 * Places the active children that have a RectTransform in a row from left to right, then sets its
 * own sizeDelta.x to the row's length.
 */
#include "platform/ui/ui.h"

namespace platform {

void HorizontalLayoutGroup::layout() {
    auto* own = object().get_component<RectTransform>();
    if (!own) {
        return;
    }
    float x = 0;
    bool first = true;
    for (const auto& child : object().children()) {
        auto* rect = child->get_component<RectTransform>();
        if (!rect || !child->active_self()) {
            continue;
        }
        if (!first) {
            x += spacing;
        }
        first = false;
        // Coinciding anchors make sizeDelta the child's size, and the pivot terms cancel the
        // pivot's effect. Widths 100 and 50 with spacing 10 start at 0 and 110, and the row is 160
        // long.
        rect->anchorMin = rect->anchorMax = {0, 0.5f};
        rect->anchoredPosition = {x + rect->sizeDelta.x * rect->pivot.x,
                                  (rect->pivot.y - 0.5f) * rect->sizeDelta.y};
        x += rect->sizeDelta.x;
    }
    own->sizeDelta.x = x;
}

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.field("spacing", &HorizontalLayoutGroup::spacing);
}

REGISTER_COMPONENT(HorizontalLayoutGroup);

} // namespace platform
