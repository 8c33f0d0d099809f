// Places its rectangle over the screen's safe area when its parent reports, on a canvas whose
// units are screen pixels.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Common {

class RTSafeAreaCanvas : public Core::RTResizeInvoker::ABSMBListener {
public:
    static void Reflect(platform::TypeBuilder<RTSafeAreaCanvas>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Common
