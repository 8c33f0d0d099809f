// Scales its rectangle to fit the parent's reported size like ScaleFollowRT, or by the width
// alone (ByX), so that a strip keeps its proportions whatever the height.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class ScaleFollowMyRT : public RTResizeInvoker::ABSMBListener {
public:
    bool KeapRation = false;
    bool ByX = false;

    static void Reflect(platform::TypeBuilder<ScaleFollowMyRT>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
