// A row of its children like HorizontalGroup, without rolling, that can shrink itself to the
// reported width when it is wider (_maxWidthAsParent).
#pragma once

#include "layout/RTResizeInvoker.h"
#include "layout/detail/rows.h"

namespace Core {

class HorizontalGroupV2 : public RTResizeInvoker::ABSMBListener {
public:
    float Spacing = 0;
    // Shrinks the row to the reported width when it is wider.
    bool _maxWidthAsParent = false;

    // The laid-out children, in row order.
    const detail::Children& Children() const { return _children; }

    static void Reflect(platform::TypeBuilder<HorizontalGroupV2>& t);

protected:
    void Resize(float p_w, float p_h) override;

private:
    detail::Children _children;
};

} // namespace Core
