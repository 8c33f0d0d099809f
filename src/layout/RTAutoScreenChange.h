// Starts a report at its start and whenever the screen's pixel size changed: the root of a
// screen's layout, usually on its canvas.
#pragma once

#include "layout/RTResizeInvoker.h"

#include <utility>

namespace Core {

class RTAutoScreenChange : public RTResizeInvoker {
public:
    // The screen's width and height at the last report.
    std::pair<int, int> _last_screnn_s{0, 0};

    void Start() override { ReportOnChange(); }
    void Update() override { ReportOnChange(); }
    static void Reflect(platform::TypeBuilder<RTAutoScreenChange>& t);

private:
    void ReportOnChange();
};

} // namespace Core
