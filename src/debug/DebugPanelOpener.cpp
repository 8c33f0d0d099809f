/*
 * Opens the debug panel at start if the setting asks for it, or after enough alternating taps in
 * the two top corners, beginning at the left.
 */
#include "debug/DebugPanelOpener.h"

#include "debug/MBDebugPannel.h"
#include "platform/engine/settings.h"
#include "platform/engine/world.h"
#include "platform/input/input.h"

#include <algorithm>

using namespace platform;

void DebugPanelOpener::Reflect(TypeBuilder<DebugPanelOpener>& t) {
    t.field("neededTaps", &DebugPanelOpener::neededTaps)
        .field("tapGap", &DebugPanelOpener::tapGap)
        .field("cornerSize", &DebugPanelOpener::cornerSize);
}

REGISTER_COMPONENT(DebugPanelOpener);

void DebugPanelOpener::Start() {
    if (settings().get<bool>("debug.panel", false)) {
        Nuvo::MBDebugPannel::Show(world());
    }
}

void DebugPanelOpener::Update() {
    const Input& input = world().system<Input>();
    if (!input.pointer_pressed()) {
        return;
    }
    const Screen& screen = world().screen();
    // Measured on the shorter side, so the zones stay square: a cornerSize of 0.1 on 1920x1080
    // gives 108 pixels. The y axis grows upwards here.
    const float corner = cornerSize * static_cast<float>(std::min(screen.width, screen.height));
    const Vector2 at = input.pointer_position();
    const bool top = at.y >= static_cast<float>(screen.height) - corner;
    const bool left = top && at.x <= corner;
    const bool right = top && at.x >= static_cast<float>(screen.width) - corner;
    const double now = world().time().unscaled_time();
    const bool in_time = taps_ > 0 && now - lastTap_ <= tapGap;
    // Even taps go to the left corner, odd ones to the right; a wrong tap may start a new try.
    if ((taps_ % 2 == 0 ? left : right) && (taps_ == 0 || in_time)) {
        ++taps_;
    } else {
        taps_ = left ? 1 : 0;
    }
    lastTap_ = now;
    if (taps_ >= neededTaps) {
        taps_ = 0;
        Nuvo::MBDebugPannel::Show(world());
    }
}
