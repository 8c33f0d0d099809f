// Pulls a scroll view's content so that one child of the content is centred in the viewport:
// the child nearest to a point, or, in Next mode, the next or previous child after a long enough
// swipe. Nothing is pulled while the content is pressed or dragged.
//
// Put it beside the ScrollRect. When a row among the scroll view's children wraps around
// (Core::IEndlessRow), stepping past the last child continues with the first and back.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

#include <vector>

namespace Core {

// How the child to centre is chosen.
enum class ESnapTarget { Nearest = 0, Next = 1 };

class MBScrollSnapping : public platform::Behaviour, public platform::PointerHandler {
public:
    // The shortest swipe, in inches (5 mm), that moves to the next child in Next mode.
    float InchDragForSnap = 0.19685f;
    ESnapTarget SnapTarget = ESnapTarget::Nearest;
    // The point (screen pixels) the nearest child is measured against.
    platform::Vector3 SnapTo{0, 0, 0};
    // The share of the remaining distance closed per second.
    float SnapSpeed = 10;

    // The scroll view whose content is pulled (the one on this object).
    platform::ScrollRect* ScrollRect() const { return _scrollRect.get(); }
    // The index of the child being centred.
    int SnappedChildIdx() const { return _snappedChildIdx; }
    // Centres child `idx` and keeps it until the next drag ends.
    void SetSnappedChildIdx(int idx);
    // One child forward (wrapping to the first on an endless row, else stopping at the last).
    void ScrollNext();
    // One child back (wrapping to the last on an endless row, else stopping at the first).
    void ScrollPreview();

    void Awake() override;
    void Update() override;

    bool receives_drags() const override { return true; }
    void OnBeginDrag(const platform::PointerEvent& event) override;
    void OnEndDrag(const platform::PointerEvent& event) override;
    void OnPointerDown(const platform::PointerEvent&) override { _isPressing = true; }
    void OnPointerUp(const platform::PointerEvent&) override { _isPressing = false; }

    static void Reflect(platform::TypeBuilder<MBScrollSnapping>& t);

private:
    // Whether a row below wraps around now.
    bool hgIsScrolling() const;
    // The children of the content, in order.
    int ChildCount() const;
    platform::RectTransform* Child(int idx) const;
    // How far child `idx`'s centre is from SnapTo, on the screen.
    float getDisplacementFromSnaping(int idx) const;
    // The child nearest to SnapTo (the lowest index on a tie), 0 with no children.
    int findTheNearest() const;
    // Moves the content a step towards centring `child` in the content's parent.
    void PullTowards(const platform::RectTransform& child);

    platform::Handle<platform::ScrollRect> _scrollRect;
    std::vector<platform::Handle<platform::Behaviour>> _rows;
    bool _isDragging = false;
    bool _isPressing = false;
    platform::Vector2 _beginDragPos{0, 0};
    int _startDraggingPannel = 0;
    bool _forceSelectIdx = false;
    int _snappedChildIdx = 0;
};

} // namespace Core

template <> struct platform::EnumNames<Core::ESnapTarget> {
    static constexpr std::pair<Core::ESnapTarget, const char*> names[] = {
        {Core::ESnapTarget::Nearest, "Nearest"}, {Core::ESnapTarget::Next, "Next"}};
};
