// Scales its rectangle to fit the parent's reported size: by the smaller factor (KeepRationMin,
// the whole rectangle shows), the larger (KeepRationMax, it covers the parent) or each axis on
// its own. With RTLikeChild it first takes the size of its first child.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class ScaleFollowRTV2 : public RTResizeInvoker::ABSMBListener {
public:
    bool KeepRationMin = true;
    bool KeepRationMax = false;
    bool RTLikeChild = false;

    static void Reflect(platform::TypeBuilder<ScaleFollowRTV2>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
