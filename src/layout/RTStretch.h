// Fills the parent's reported rectangle less the given fractions of its size on each side.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class RTStretch : public RTResizeInvoker::ABSMBListener {
public:
    // Fractions of the parent's height (top, bottom) and width (left, right) left free.
    float TopNormal = 0, BottomNormal = 0, LeftNormal = 0, RightNormal = 0;

    static void Reflect(platform::TypeBuilder<RTStretch>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
