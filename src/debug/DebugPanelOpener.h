// Opens the debug panel (and its stage picker) without the parental gate's codes: at start when
// the setting "debug.panel" is on, and on a hidden gesture, taps in the top corners of the
// screen alternating left, right, three times over, each within a second of the one before.
#pragma once

#include "platform/engine/reflection.h"

class DebugPanelOpener : public platform::Behaviour {
public:
    // Taps of the gesture, corners alternating from the top left.
    int neededTaps = 6;
    // Real seconds allowed between two taps.
    float tapGap = 1;
    // The size of a corner, as a share of the screen's shorter side.
    float cornerSize = 0.12f;

    void Start() override;
    void Update() override;
    static void Reflect(platform::TypeBuilder<DebugPanelOpener>& t);

private:
    int taps_ = 0;
    double lastTap_ = 0;
};
