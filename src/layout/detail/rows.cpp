/*
 * Places a group's children in a line, chooses how the scroll view around it behaves and keeps an
 * endless line covering the viewport. LayOutLine comes first, since it sets the scales that
 * DecideRolling reads and fills the list that WrapLine reorders. Layout works in local units,
 * wrapping in screen pixels.
 */
#include "layout/detail/rows.h"

#include "layout/detail/rects.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/ui/detail/layout.h"

#include <algorithm>

namespace Core::detail {

using platform::RectTransform;
using platform::Vector2;

namespace {

// Gives the vector component of the axis; 1 minus it is the component across.
int Along(Axis axis) {
    return axis == Axis::Horizontal ? 0 : 1;
}

// Screen pixels per unit of the children's positions.
float PixelsPerUnit(const RectTransform& child, int along) {
    const auto parent = platform::ui::detail::parent_placement(child.object(), ScreenSize(child));
    return parent.scale[along];
}

Rolling DecideRolling(float length, float view, float first) {
    // With view 100 and first item 20, length 130 is endless, 110 elastic and 100 still. Beyond
    // view plus first item, the line still covers the view after lending one item to the other
    // end.
    if (length > view + first) {
        return Rolling::Endless;
    }
    return length > view ? Rolling::Elastic : Rolling::Still;
}

} // namespace

Vector2 SizeOf(const RectTransform& rect) {
    return platform::ui::detail::placement_of(rect.object(), ScreenSize(rect)).local_size;
}

float LayOutLine(platform::Object& group, Axis axis, float across, float spacing,
                 Children& children) {
    const int along = Along(axis);
    const int other = 1 - along;
    children.clear();
    float x = 0;
    int k = 0;
    for (const auto& child : group.children()) {
        auto* rect = child->get_component<RectTransform>();
        // Skipped children count too: with spacing 10 and an inactive first child, the second
        // starts at 10.
        const int index = k++;
        if (!rect) {
            platform::log_info("layout", "you have no RectTransform");
            continue;
        }
        const Vector2 size = SizeOf(*rect);
        // A zero size across the line would make the scale below a division by zero.
        if (!child->active_self() || size[other] == 0) {
            continue;
        }
        children.emplace_back(rect);
        // Each child sits at the start of its place along the line, centred across it.
        Vector2 anchor{0, 0};
        anchor[other] = 0.5f;
        rect->anchorMin = rect->anchorMax = anchor;
        rect->pivot = anchor;
        if (index != 0) {
            x += spacing;
        }
        Vector2 position{0, 0};
        position[along] = x;
        rect->anchoredPosition = position;
        // In a column 100 wide, a child of 50 by 30 gets scale 2 and takes up 60 of the length.
        const float s = across / size[other];
        child->transform().set_local_scale({s, s, s});
        x += s * size[along];
    }
    return x;
}

Rolling DecideRolling(const platform::ScrollRect& scroll, Axis axis, float length,
                      const RectTransform& first) {
    const int along = Along(axis);
    // SizeOf leaves out the child's own scale, so it is multiplied in here to compare with the
    // scaled line length.
    const float first_length = SizeOf(first)[along] * first.transform().local_scale()[along];
    return DecideRolling(length, SizeOf(*ViewportOf(scroll))[along], first_length);
}

void ApplyRolling(platform::ScrollRect& scroll, Rolling rolling) {
    scroll.set_enabled(rolling != Rolling::Still);
    if (rolling != Rolling::Still) {
        scroll.movementType = rolling == Rolling::Endless ? platform::MovementType::Unrestricted
                                                          : platform::MovementType::Elastic;
    }
}

RectTransform* ViewportOf(const platform::ScrollRect& scroll) {
    if (RectTransform* viewport = scroll.viewport.get()) {
        return viewport;
    }
    return scroll.object().get_component<RectTransform>();
}

void WrapLine(Axis axis, const RectTransform& viewport, float spacing, Children& children) {
    // Children destroyed since the last layout leave empty handles, which the loops below would
    // dereference.
    std::erase_if(children, [](const auto& child) { return !child; });
    if (children.size() < 2) {
        return;
    }
    const int along = Along(axis);
    const platform::ui::Rect view = viewport.rect();
    const float view_min = view.min()[along];
    const float view_max = view.max()[along];
    const float ppu = PixelsPerUnit(*children.front(), along);
    // Rejects zero, negative and NaN scales before the divisions by ppu.
    if (!(ppu > 0)) {
        return;
    }
    const float gap = spacing * ppu;
    // Each pass moves one child; as many passes as children cover any one frame's scroll.
    for (std::size_t pass = 0; pass < children.size(); ++pass) {
        // The slot is where the far edge of an item put before the front one would lie. With the
        // front at 30, a gap of 5 and the view starting at 0, the last item's end moves to 25.
        const float slot = children.front()->rect().min()[along] - gap;
        if (!(slot > view_min)) {
            break;
        }
        RectTransform& last = *children.back();
        last.anchoredPosition[along] += (slot - last.rect().max()[along]) / ppu;
        // Makes the moved item the front of the list, so the next pass measures from its new
        // place.
        std::rotate(children.rbegin(), children.rbegin() + 1, children.rend());
    }
    for (std::size_t pass = 0; pass < children.size(); ++pass) {
        // The mirror case: the first item goes behind the last while the place after it is still
        // in view.
        const float slot = children.back()->rect().max()[along] + gap;
        if (!(slot < view_max)) {
            break;
        }
        RectTransform& first = *children.front();
        first.anchoredPosition[along] += (slot - first.rect().min()[along]) / ppu;
        std::rotate(children.begin(), children.begin() + 1, children.end());
    }
}

} // namespace Core::detail
