/*
 * Measures the frame rate as frames divided by unscaled seconds over short windows. Update feeds
 * both counters every frame; the routine started in OnEnable calls Refresh at each interval, which
 * writes the label and zeroes the counters for the next window.
 */
#include "debug/MBFPS.h"

#include "common/KeepFirstInstance.h"
#include "platform/engine/world.h"
#include "platform/ui/ui.h"

#include <cstdio>

using namespace platform;

namespace Common {

void MBFPS::Reflect(TypeBuilder<MBFPS>& t) {
    t.field("RefreshInterval", &MBFPS::RefreshInterval);
}

REGISTER_COMPONENT_AS(Common::MBFPS, "MBFPS");
REGISTER_COMPONENT_AS(Common::MBFPSCanvas, "MBFPSCanvas");

void MBFPS::OnEnable() {
    // Routines stop while the meter's object is hidden; counting starts afresh when it shows.
    frameCount = 0;
    timeOver = 0;
    start_routine(Refreshing());
}

void MBFPS::Update() {
    ++frameCount;
    // Unscaled time keeps the rate true when the game's time scale changes.
    timeOver += static_cast<float>(world().time().unscaled_delta());
}

Routine MBFPS::Refreshing() {
    for (;;) {
        co_await wait_real_seconds(RefreshInterval);
        Refresh();
    }
}

void MBFPS::Refresh() {
    // Avoids dividing by zero when no time has been counted yet. Otherwise 6 frames in 0.1 seconds
    // show as "60.0 FPS".
    if (timeOver <= 0) {
        return;
    }
    if (Text* label = object().get_component<Text>()) {
        char shown[32];
        std::snprintf(shown, sizeof shown, "%.1f FPS",
                      static_cast<double>(static_cast<float>(frameCount) / timeOver));
        label->text = shown;
    }
    frameCount = 0;
    timeOver = 0;
}

void MBFPSCanvas::Awake() {
    KeepFirstInstance(Instance, *this);
}

} // namespace Common
