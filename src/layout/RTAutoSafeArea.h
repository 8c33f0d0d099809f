// Places its rectangle over the screen's safe area at its start and whenever the safe area
// changes (a window resized, a phone turned), then reports to its listeners.
#pragma once

#include "layout/RTResizeInvoker.h"

namespace Common {

class RTAutoSafeArea : public Core::RTResizeInvoker {
public:
    bool IgnoreLeftSide = false;
    bool IgnoreRightSide = false;
    // The safe area at the last report.
    platform::ScreenRect _last_screnn_s{};

    void Start() override { PlaceAndReport(); }
    void Update() override;
    static void Reflect(platform::TypeBuilder<RTAutoSafeArea>& t);

protected:
    void OnCreated() override;

private:
    void PlaceAndReport();
};

} // namespace Common
