/*
 * Each frame, Update settles on a child index and PullTowards eases the content until that child
 * sits in the middle of the content's parent. The index comes from three places: findTheNearest in
 * Nearest mode, the swipe worked out between OnBeginDrag and OnEndDrag in Next mode, or a direct
 * request through SetSnappedChildIdx. A direct request raises _forceSelectIdx, which stops Nearest
 * mode from overwriting the index until a drag ends. Awake must run first, since it finds the
 * scroll view and the rows that hgIsScrolling asks about wrapping.
 */
#include "layout/MBScrollSnapping.h"

#include "layout/IEndlessRow.h"
#include "platform/engine/world.h"
#include "platform/ui/detail/layout.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace Core {
namespace {

using platform::RectTransform;
using platform::Vector2;

Vector2 ScreenSize(platform::World& world) {
    return {static_cast<float>(world.screen().width), static_cast<float>(world.screen().height)};
}

// The point of `rt` that its pivot names, on the screen.
Vector2 PivotOnScreen(const RectTransform& rt) {
    // With x 100, width 200 and pivot 0.5 the result is x 200; a pivot of 0 gives the rectangle's
    // own x.
    const platform::ui::Rect r = rt.rect();
    return {r.x + rt.pivot.x * r.width, r.y + rt.pivot.y * r.height};
}

} // namespace

// Rows are gathered once, so one added below this object later does not affect wrapping. They are
// held as Behaviour handles because IEndlessRow itself is not a component.
void MBScrollSnapping::Awake() {
    _scrollRect = object().get_component<platform::ScrollRect>();
    for (platform::Behaviour* b : object().get_components_in_children<platform::Behaviour>(true)) {
        if (dynamic_cast<IEndlessRow*>(b)) {
            _rows.emplace_back(b);
        }
    }
}

// Asked afresh on each step, because a row can be disabled, destroyed or switched out of rolling
// at run time. The cast result needs no check: Awake stored only behaviours that passed the same
// cast.
bool MBScrollSnapping::hgIsScrolling() const {
    return std::ranges::any_of(_rows, [](const platform::Handle<platform::Behaviour>& row) {
        return row && row->is_active_and_enabled() &&
               dynamic_cast<const IEndlessRow*>(row.get())->RowIsEndless();
    });
}

// A missing scroll view or content counts as no children. Callers rely on this zero to stay away
// from Child, which checks neither.
int MBScrollSnapping::ChildCount() const {
    const platform::ScrollRect* scroll = _scrollRect.get();
    if (!scroll || !scroll->content) {
        return 0;
    }
    return static_cast<int>(scroll->content->transform().child_count());
}

// Needs existing content and an index from 0 to ChildCount() - 1. The result is null when that
// child has no RectTransform.
RectTransform* MBScrollSnapping::Child(int idx) const {
    return _scrollRect->content->transform()
        .child(static_cast<std::size_t>(idx))
        .object()
        .get_component<RectTransform>();
}

float MBScrollSnapping::getDisplacementFromSnaping(int idx) const {
    const RectTransform* child = Child(idx);
    if (!child) {
        return 0;
    }
    // Both points are in screen pixels; the z of SnapTo plays no part.
    return glm::length(child->rect().center() - Vector2(SnapTo.x, SnapTo.y));
}

int MBScrollSnapping::findTheNearest() const {
    const int n = ChildCount();
    int nearest = 0;
    float best = 0;
    for (int i = 0; i < n; ++i) {
        const float d = getDisplacementFromSnaping(i);
        // The first child is taken unconditionally, since the starting best of 0 could never be
        // beaten by a distance.
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

// Closes a share of the remaining distance per call, so the motion slows as it nears the target.
// At SnapSpeed 10 and a frame of 0.02 s the share is 0.2: of 100 units left, 20 are covered now
// and 16 in the next such frame. The content must exist.
void MBScrollSnapping::PullTowards(const RectTransform& child) {
    RectTransform& content = *_scrollRect->content;
    const platform::Object* parent = content.object().parent();
    const RectTransform* frame = parent ? parent->get_component<RectTransform>() : nullptr;
    // Without a parent rectangle to centre in, the middle of the screen serves instead.
    const Vector2 centre = frame ? PivotOnScreen(*frame) : ScreenSize(world()) / 2.0f;
    // Screen pixels per unit of the content's anchored position.
    const Vector2 scale =
        platform::ui::detail::parent_placement(content.object(), ScreenSize(world())).scale;
    // A parent scaled to nothing on either axis would make the division below produce infinite or
    // undefined positions.
    if (scale.x == 0 || scale.y == 0) {
        return;
    }
    // The offset is measured in screen pixels but anchoredPosition is in the parent's units. With
    // the centre at 960, the child at 1160 and a scale of 2, the content has to move by -100
    // units.
    const Vector2 target = content.anchoredPosition + (centre - child.rect().center()) / scale;
    // The upper limit prevents overshoot after a slow frame: 0.5 s at speed 10 gives 5, which
    // becomes 1 and lands exactly on the target.
    const float f = std::clamp(world().time().delta() * SnapSpeed, 0.0f, 1.0f);
    content.anchoredPosition += (target - content.anchoredPosition) * f;
    // Only the depth is flattened to 0; x and y go back as they were read.
    platform::Vector3 local = content.transform().local_position();
    local.z = 0;
    content.transform().set_local_position(local);
}

void MBScrollSnapping::Update() {
    if (_isDragging || _isPressing) {
        return;
    }
    const int n = ChildCount();
    if (n == 0) {
        return;
    }
    // Nearest mode chooses again every frame, so the target follows wherever the content was left.
    // In Next mode the index stays until a drag or a call changes it.
    if (SnapTarget == ESnapTarget::Nearest && !_forceSelectIdx) {
        _snappedChildIdx = findTheNearest();
    }
    // The stored index may be out of range, as SetSnappedChildIdx accepts any value and children
    // can be removed. A stored 7 with five children centres child 4, while the field itself keeps
    // 7.
    if (const RectTransform* child = Child(std::clamp(_snappedChildIdx, 0, n - 1))) {
        PullTowards(*child);
    }
}

// The index is not checked here; Update limits it when it is used. The flag matters in Nearest
// mode, where the next Update would otherwise replace the index.
void MBScrollSnapping::SetSnappedChildIdx(int idx) {
    _snappedChildIdx = idx;
    _forceSelectIdx = true;
}

void MBScrollSnapping::ScrollNext() {
    const int n = ChildCount();
    if (n == 0) {
        return;
    }
    const int next = _snappedChildIdx + 1;
    // With five children and index 4 the next is 5, which becomes 0 on an endless row and stays 4
    // on any other.
    SetSnappedChildIdx(next >= n ? (hgIsScrolling() ? 0 : n - 1) : next);
}

void MBScrollSnapping::ScrollPreview() {
    const int n = ChildCount();
    if (n == 0) {
        return;
    }
    const int previous = _snappedChildIdx - 1;
    // Mirrors ScrollNext: from index 0 of five children it goes to 4 on an endless row and
    // otherwise stays at 0.
    SetSnappedChildIdx(previous < 0 ? (hgIsScrolling() ? n - 1 : 0) : previous);
}

void MBScrollSnapping::OnBeginDrag(const platform::PointerEvent& event) {
    if (!_scrollRect || !_scrollRect->enabled()) {
        return;
    }
    _isDragging = true;
    _beginDragPos = event.position;
    // Taken before the drag moves the content, so the swipe steps from the child nearest SnapTo at
    // that moment and not from _snappedChildIdx.
    _startDraggingPannel = findTheNearest();
}

void MBScrollSnapping::OnEndDrag(const platform::PointerEvent& event) {
    // Both flags are cleared before the early return, so Nearest mode also resumes choosing and
    // pulling after a drag.
    _forceSelectIdx = false;
    _isDragging = false;
    if (SnapTarget != ESnapTarget::Next || !_scrollRect) {
        return;
    }
    const int n = ChildCount();
    const bool endless = hgIsScrolling();
    // Straight-line distance between press and release, whatever the direction; the scroll
    // velocity decides which way to step.
    const float swipe = glm::length(event.position - _beginDragPos);
    const bool scrolls = _scrollRect->vertical || _scrollRect->horizontal;
    // The threshold scales with pixel density: at 160 dpi the default 0.19685 inch is about 31.5
    // pixels. A shorter swipe leaves the starting child selected, so the content is pulled back to
    // it.
    if (swipe > InchDragForSnap * world().screen().dpi && scrolls) {
        const Vector2 v = _scrollRect->velocity();
        // When both axes scroll, the vertical velocity decides.
        const float speed = _scrollRect->vertical ? v.y : v.x;
        if (speed < 0) {
            ++_startDraggingPannel;
            if (_startDraggingPannel >= n && endless) {
                _startDraggingPannel = 0;
            }
        } else {
            --_startDraggingPannel;
            if (_startDraggingPannel < 0 && endless) {
                _startDraggingPannel = n - 1;
            }
        }
    }
    // Stops a step past either end on a row that does not wrap. The inner max keeps the upper
    // bound from falling below the lower one when there are no children, which std::clamp does not
    // allow.
    _startDraggingPannel = std::clamp(_startDraggingPannel, 0, std::max(0, n - 1));
    _snappedChildIdx = _startDraggingPannel;
}

void MBScrollSnapping::Reflect(platform::TypeBuilder<MBScrollSnapping>& t) {
    t.field("InchDragForSnap", &MBScrollSnapping::InchDragForSnap)
        .field("SnapTarget", &MBScrollSnapping::SnapTarget)
        .field("SnapTo", &MBScrollSnapping::SnapTo)
        .field("SnapSpeed", &MBScrollSnapping::SnapSpeed)
        .method("ScrollNext", &MBScrollSnapping::ScrollNext)
        .method("ScrollPreview", &MBScrollSnapping::ScrollPreview);
}

} // namespace Core

REGISTER_COMPONENT_AS(Core::MBScrollSnapping, "MBScrollSnapping");
