// Places its rectangle over the screen's safe area (clear of notches and rounded corners) when
// its parent reports; either side may reach the screen's edge instead.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Common {

class RTSafeArea : public Core::RTResizeInvoker::ABSMBListener {
public:
    bool IgnoreLeftSide = false;
    bool IgnoreRightSide = false;

    static void Reflect(platform::TypeBuilder<RTSafeArea>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Common
