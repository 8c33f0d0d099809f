// Put beside the rect transform of an on-screen control: while the left-handed setting is on
// (LeftHandToggle), the control sits mirrored across its parent's vertical middle (anchors,
// pivot and position), and back where it was made when the setting is off. It follows a change
// of the setting in the next frame; frames without a change cost one comparison.
#pragma once

#include "platform/engine/reflection.h"
#include "platform/ui/ui.h"

class MirrorForLeftHand : public platform::Behaviour {
public:
    void Awake() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<MirrorForLeftHand>& t);

private:
    // Mirrors the rectangle's horizontal placement (applying it twice restores it).
    static void Mirror(platform::RectTransform& rect);
    void Follow();

    bool mirrored_ = false;
    int revision_ = 0;
};
