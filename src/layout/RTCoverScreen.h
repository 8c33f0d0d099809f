// Covers the whole screen whatever its parent's rectangle: a backdrop behind a panel that is
// itself inset (by a safe area, by margins).
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class RTCoverScreen : public RTResizeInvoker::ABSMBListener {
public:
    static void Reflect(platform::TypeBuilder<RTCoverScreen>& t);

protected:
    void OnCreated() override;
    void Resize(float p_w, float p_h) override;
};

} // namespace Core
