// Passes a report on to its own listeners, leaving its rectangle as it is: a plain panel
// between a laid-out parent and laid-out children.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Core {

class JustListener : public RTResizeInvoker::ABSMBListener {
public:
    static void Reflect(platform::TypeBuilder<JustListener>& t);

protected:
    void Resize(float, float) override { ReporteSize(); }
};

} // namespace Core
