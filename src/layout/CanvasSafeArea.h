// Keeps one rectangle of a canvas over the screen's safe area by setting its anchors to the
// safe area's share of the screen, at its start and whenever the safe area changes. Put the
// buttons a child must reach inside that rectangle.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

namespace Common {

class CanvasSafeArea : public platform::Behaviour {
public:
    // The rectangle kept over the safe area.
    platform::Handle<platform::RectTransform> SafeAreaRect;
    // The safe area last applied.
    platform::ScreenRect lastSafeArea{};

    // Sets SafeAreaRect's anchors to the current safe area.
    void ApplySafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<CanvasSafeArea>& t);

private:
    platform::Handle<platform::Canvas> canvas;
};

} // namespace Common
