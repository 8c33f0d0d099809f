// A column of its children, scaled to fill the reported width, bottom to top `Spacing` apart;
// the column twin of HorizontalGroup. It may roll with a single child, and it does not report
// its own size on.
#pragma once

#include "layout/IEndlessRow.h"
#include "layout/RTResizeInvoker.h"
#include "layout/detail/rows.h"

namespace Core {

class VerticalGroup : public RTResizeInvoker::ABSMBListener, public IEndlessRow {
public:
    float Spacing = 0;
    bool TryRolling = false;
    platform::Handle<platform::ScrollRect> _scrollRect;
    // The laid-out children, bottom first.
    detail::Children _children;
    bool _stopUpdate = false;

    // Whether the column is endless now.
    bool ShouldRoll() const { return _canRoll; }
    bool RowIsEndless() const override { return _canRoll; }
    void ChildrenChangedWaitForResize() { _stopUpdate = true; }

    void Update() override;
    static void Reflect(platform::TypeBuilder<VerticalGroup>& t);

protected:
    void Resize(float p_w, float p_h) override;

private:
    bool _canRoll = false;
};

} // namespace Core
