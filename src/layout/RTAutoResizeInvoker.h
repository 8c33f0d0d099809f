// Starts a report whenever its own rectangle changed size (an anchor-stretched panel whose
// parent grew, a panel resized by code).
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class RTAutoResizeInvoker : public RTResizeInvoker {
public:
    void Update() override;
    static void Reflect(platform::TypeBuilder<RTAutoResizeInvoker>& t);
};

} // namespace Core
