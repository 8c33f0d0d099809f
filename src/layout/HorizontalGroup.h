// A row of its children, scaled to fill the reported height, left to right `Spacing` apart. In a
// scroll view it turns the view on when the row is longer than the viewport, and with TryRolling
// it becomes endless (wrapping its children around) when it is longer by more than one child.
#pragma once

#include "layout/IEndlessRow.h"
#include "layout/RTResizeInvoker.h"
#include "layout/detail/rows.h"

namespace Core {

class HorizontalGroup : public RTResizeInvoker::ABSMBListener, public IEndlessRow {
public:
    float Spacing = 0;
    // May become endless when longer than the viewport.
    bool TryRolling = false;
    // The scroll view around the row.
    platform::Handle<platform::ScrollRect> _scrollRect;
    // The laid-out children, in row order.
    detail::Children Children;
    // Wrapping pauses until the next Resize after children were added or removed.
    bool _stopUpdate = false;

    // Whether the row is endless now.
    bool ShouldRoll() const { return _shouldRoll; }
    bool RowIsEndless() const override { return _shouldRoll; }
    // Puts child `idx`'s centre on the row's parent origin.
    void ScrollTo(int idx);
    void ScrollTo(const platform::RectTransform& scrollTo);
    void ChildrenChangedWaitForResize() { _stopUpdate = true; }

    void Update() override;
    static void Reflect(platform::TypeBuilder<HorizontalGroup>& t);

protected:
    void Resize(float p_w, float p_h) override;

private:
    bool _shouldRoll = false;
};

} // namespace Core
